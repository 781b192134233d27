#include "autoplay/world_view.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace grocer::autoplay {

namespace {

using nlohmann::json;

// Needs a `position` array of at least three numbers. ReadWorld calls this for active objects
// only, so those are the ones that must carry it.
glm::vec3 PositionOf(const json& object) {
  const json& p = object["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// A backward search from index 0 can match only at the very start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// "HUD/.../Staff/Cashier/CashierSpeedButton" -> "CashierSpeed".
std::string UpgradeNameOf(const std::string& buttonPath) {
  std::string name = buttonPath.substr(buttonPath.rfind('/') + 1);
  constexpr std::string_view kSuffix = "Button";
  if (name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
  return name;
}

// The child the player walks onto, when the dump shows it; else the object itself.
std::string ChildOr(const WorldView& world, const std::string& path, const char* child) {
  // Works only once `shown` is sorted. For a shelf at Store/ShelfA the candidate is
  // Store/ShelfA/RefillZone; if that is not active, the shelf's own path is the place to walk to.
  std::string candidate = path + "/" + child;
  return world.Shows(candidate) ? candidate : path;
}

void ReadQuest(const json& state, WorldView& world) {
  auto it = state.find("quest");
  if (it == state.end()) return;
  const json& q = *it;
  world.quest.level = q.value("level", -1);
  world.quest.freePlay = q.value("freePlay", false);
  world.quest.flying = q.value("flying", false);
  world.quest.kind = q.value("kind", "");
  world.quest.step = q.value("step", "");
  world.quest.target = q.value("target", "");
}

float PrefFloat(const json& state, const char* key) {
  auto prefs = state.find("prefs");
  if (prefs == state.end()) return 0;
  auto it = prefs->find(key);
  if (it == prefs->end()) return 0;
  // A pref is an object with its number under `value`; a missing pref counts as 0, like a missing
  // prefs block.
  return it->value("value", 0.0f);
}

}  // namespace

float ParseCompactMoney(const std::string& text) {
  // A sign reads "$150", "$1.5K" or "FREE".
  const char* start = text.c_str();
  while (*start == '$' || *start == ' ') ++start;
  char* end = nullptr;
  // strtof leaves `end` on the first character after the number: "$1.5K" gives 1.5 with `end` on
  // the K, so 1500. Text with no number, such as "FREE", leaves `end` at the start and yields 0.
  float value = std::strtof(start, &end);
  if (end == start) return 0;
  if (*end == 'K' || *end == 'k') value *= 1e3f;
  else if (*end == 'M' || *end == 'm') value *= 1e6f;
  else if (*end == 'B' || *end == 'b') value *= 1e9f;
  return value;
}

const ButtonView* WorldView::Button(const std::string& path) const {
  for (const ButtonView& b : buttons)
    if (b.path == path) return &b;
  return nullptr;
}

namespace {
// Bisection, so `shown` must be sorted by path; lower_bound lands on the first of several equal
// paths. The pointer goes into the vector and is good only until that changes.
const WorldView::Shown* FindShown(const std::vector<WorldView::Shown>& shown, const std::string& path) {
  auto it = std::lower_bound(shown.begin(), shown.end(), WorldView::Shown{path});
  return it != shown.end() && it->path == path ? &*it : nullptr;
}
}  // namespace

bool WorldView::Shows(const std::string& path) const { return FindShown(shown, path) != nullptr; }

bool WorldView::PositionOf(const std::string& path, glm::vec3& out) const {
  // `out` keeps its old value when the path is not shown, so callers must check the result.
  const Shown* s = FindShown(shown, path);
  if (s) out = s->position;
  return s != nullptr;
}

std::string WorldView::TextOf(const std::string& path) const {
  const Shown* s = FindShown(shown, path);
  return s ? s->text : std::string();
}

WorldView ReadWorld(json& state) {
  WorldView world;
  world.raw = &state;
  world.time = state.value("time", 0.0);
  world.timeScale = state.value("timeScale", 1.0f);
  world.balance = PrefFloat(state, "Currency");
  world.stage = static_cast<int>(PrefFloat(state, "NavmeshLevel"));
  ReadQuest(state, world);

  const json& objects = state["objects"];
  for (const json& o : objects)
    if (o.value("active", false)) world.shown.push_back({o["path"].get<std::string>(), PositionOf(o), o.value("text", "")});
  // Stable: of objects sharing a path, the first in the scene stays first, as a path lookup finds.
  std::stable_sort(world.shown.begin(), world.shown.end());

  for (const json& o : objects) {
    if (!o.value("active", false)) continue;
    const std::string path = o["path"].get<std::string>();
    if (auto p = o.find("player"); p != o.end()) {
      world.player = PositionOf(o);
      world.cratesHeld = p->value("crates", 0);
      world.holdingMop = p->value("holdingMop", false);
      world.holdingBascet = p->value("holdingBascet", false);
      world.transferring = p->value("transferring", false);
    }
    if (auto s = o.find("shelf"); s != o.end()) {
      ShelfView shelf{path, s->value("type", ""), ChildOr(world, path, "RefillZone"), s->value("stocked", 0),
                      s->value("slots", 0)};
      world.shelves.push_back(shelf);
    }
    // Crates in the player's or a hauler's stack are carried, not lying about.
    if (auto c = o.find("crate"); c != o.end() && !c->value("opened", false)) {
      if (StartsWith(path, "Player/")) world.carriedTypes.push_back(c->value("type", ""));
      else if (path.find("Stack") == std::string::npos) world.crates.push_back({path, c->value("type", ""), PositionOf(o)});
    }
    if (auto c = o.find("checkout"); c != o.end())
      world.checkouts.push_back({path, ChildOr(world, path, "PlayerPoint"), c->value("queue", 0), c->value("cashier", false)});
    if (auto n = o.find("notes"); n != o.end() && n->get<int>() > 0) world.piles.push_back({path, n->get<int>()});
    // A zone is on offer while its sign shows; a bought one keeps its trigger but hides the sign.
    if (auto z = o.find("zone"); z != o.end() && world.Shows(path + "/BuyMark")) {
      const std::string price = z->value("price", "");
      world.zones.push_back({path, path + "/BuyMark", z->value("caption", ""), ParseCompactMoney(price),
                             PositionOf(o), price == "FREE"});
    }
    if (auto w = o.find("worker"); w != o.end() && w->value("hired", false))
      world.workers.push_back({path, w->value("sleep", false)});
    if (auto d = o.find("dirt"); d != o.end() && d->value("cleanable", false))
      world.dirt.push_back({path, d->value("level", 0.0f)});
    if (auto st = o.find("store"); st != o.end()) {
      world.stage = st->value("stage", world.stage);
      world.stages = st->value("stages", 0);
    }
    if (o.contains("mopArea")) world.mopStand = path;
    if (o.contains("bascetBase") && world.basketReturn.empty()) world.basketReturn = path;
    if (auto b = o.find("bascet"); b != o.end() && b->value("lying", false))
      world.strayBaskets.push_back(PositionOf(o));
    if (auto m = o.find("minigame"); m != o.end() && m->value("running", false)) world.runningMinigame = path;
    if (o.contains("minigameSpot")) world.minigameSpots.push_back(path);
    if (auto b = o.find("interactable"); b != o.end()) {
      world.buttons.push_back({path, b->get<bool>()});
      // An upgrade button shows its next price on a label of its own; which upgrade it is, the
      // button's object says ("ProfitButton"), its header being words for the player.
      if (std::string cost = world.TextOf(path + "/Price/Cost"); !cost.empty()) {
        float price = cost == "MAX" ? std::numeric_limits<float>::infinity() : ParseCompactMoney(cost);
        world.upgrades.push_back({path, UpgradeNameOf(path), price});
      }
    }
    if (path == world.quest.step) {
      if (auto q = o.find("questStep"); q != o.end()) {
        world.quest.spend = q->value("spend", false);
        world.quest.upgradeButton = q->value("upgradeButton", "");
        world.quest.upgradeCost = q->value("upgradeCost", 0.0f);
      }
    }
  }
  return world;
}

}  // namespace grocer::autoplay
