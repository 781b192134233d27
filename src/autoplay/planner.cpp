#include "autoplay/planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "autoplay/floor_distance.h"

namespace grocer::autoplay {

namespace {

constexpr float kStayOnZone = 2;         ///< seconds on a sign per visit: money flows in while standing
constexpr float kStayAtTill = 4;         ///< seconds serving before looking round again
constexpr float kStayOnPile = 0.8f;      ///< seconds: the notes fly to the player meanwhile
constexpr int kNotesWorthAWalk = 12;     ///< a pile this big is banked before serving on
constexpr float kPanelSlideSeconds = 0.6f;  ///< the upgrade panel's opening, with a margin
constexpr float kSmallBesideStage = 0.35f;  ///< share of the next stage's price a side purchase may cost
constexpr float kPayInChunk = 40;        ///< money units: below this, paying into a sign is not worth the walk
constexpr float kStayOnRing = 3;         ///< seconds on a mini-game's ring: it fills, then the game opens
constexpr float kStayOnMopStand = 1.5f;  ///< seconds: the stand's ring fills, then hands the mop over or takes it
const char* kUpgradesButton = "HUD/UpgradesButton";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}


bool Tappable(const WorldView& world, const std::string& path) {
  const ButtonView* b = world.Button(path);
  return b && b->interactable;
}

bool IsNewArea(const ZoneView& zone) { return zone.path.find("NewArea") != std::string::npos || zone.caption == "New Area"; }

// ---------------------------------------------------------------------------------------------
// Upkeep: crates, staff, money, tills.

const ShelfView* ShelfWanting(const WorldView& world, int minEmpty, const std::vector<std::string>& types = {}) {
  const ShelfView* best = nullptr;
  for (const ShelfView& s : world.shelves) {
    if (s.Empty() < minEmpty) continue;
    if (!types.empty() && std::find(types.begin(), types.end(), s.type) == types.end()) continue;
    if (!best || s.Empty() > best->Empty()) best = &s;
  }
  return best;
}

// A shelf wants stock when half of it is gone (or it is bare); a crate goes on from two empty slots.
int WantsStockFrom(const ShelfView& s) { return std::max(2, s.slots / 2); }

std::optional<Goal> StockCarriedCrates(const WorldView& world) {
  if (world.cratesHeld == 0 || world.transferring) return std::nullopt;
  const ShelfView* shelf = ShelfWanting(world, 2, world.carriedTypes);
  if (!shelf) shelf = ShelfWanting(world, 2);
  if (!shelf) return std::nullopt;
  return WalkTo(shelf->refillZone, 1.0f, "stock " + shelf->path);
}

std::optional<Goal> FetchCrate(const WorldView& world, bool eager) {
  if (world.crates.empty() || world.cratesHeld > 0) return std::nullopt;
  bool wanted = false;
  for (const ShelfView& s : world.shelves) wanted |= s.Empty() >= (eager ? 2 : WantsStockFrom(s));
  if (!wanted) return std::nullopt;
  const CrateView* nearest = nullptr;
  for (const CrateView& c : world.crates)
    if (!nearest || LevelDistance(c.position, world.player) < LevelDistance(nearest->position, world.player)) nearest = &c;
  return WalkToPoint(nearest->position, 0.3f, "take a crate");
}

std::optional<Goal> WakeStaff(const WorldView& world) {
  for (const WorkerView& w : world.workers)
    if (w.sleeping) return WalkTo(w.path, 1.5f, "wake " + w.path);
  return std::nullopt;
}

const PileView* BiggestPile(const WorldView& world) {
  const PileView* best = nullptr;
  for (const PileView& p : world.piles)
    if (!best || p.notes > best->notes) best = &p;
  return best;
}

std::optional<Goal> Serve(const WorldView& world, bool onlyWithQueue) {
  if (world.cratesHeld > 0) return std::nullopt;  // the till serves an empty-handed player only
  const CheckoutView* best = nullptr;
  for (const CheckoutView& c : world.checkouts) {
    if (c.cashierAwake || (onlyWithQueue && c.queue == 0)) continue;
    if (!best || c.queue > best->queue) best = &c;
  }
  if (!best) return std::nullopt;
  return WalkTo(best->playerPoint, kStayAtTill, "serve at " + best->path);
}

// A stray basket lying about is picked up with empty hands (and then handed in, ChooseGoal),
// the nearest first: each one returned makes the store more popular.
std::optional<Goal> GatherBasket(const WorldView& world) {
  if (world.cratesHeld > 0 || world.holdingMop || world.holdingBascet || world.basketReturn.empty())
    return std::nullopt;
  const glm::vec3* nearest = nullptr;
  for (const glm::vec3& b : world.strayBaskets)
    if (!nearest || LevelDistance(b, world.player) < LevelDistance(*nearest, world.player)) nearest = &b;
  if (!nearest) return std::nullopt;
  return WalkToPoint(*nearest, 0.3f, "pick up a stray basket");
}

// The round of a shopkeeper making money: keep the shelves stocked, the staff awake, the tills
// served and the piles banked; stray baskets are gathered when no queue waits.
Goal Earn(const WorldView& world, bool eagerStock = false) {
  if (auto g = StockCarriedCrates(world)) return *g;
  if (auto g = WakeStaff(world)) return *g;
  if (auto g = FetchCrate(world, eagerStock)) return *g;
  if (const PileView* p = BiggestPile(world); p && p->notes >= kNotesWorthAWalk)
    return WalkTo(p->path, kStayOnPile, "bank " + p->path);
  if (auto g = Serve(world, true)) return *g;
  if (auto g = GatherBasket(world)) return *g;
  if (const PileView* p = BiggestPile(world)) return WalkTo(p->path, kStayOnPile, "bank " + p->path);
  if (auto g = FetchCrate(world, true)) return *g;
  if (auto g = Serve(world, false)) return *g;
  return WaitFor(1, "nothing to do");
}

// ---------------------------------------------------------------------------------------------
// Spending.

const ZoneView* NextStage(const WorldView& world) {
  const ZoneView* best = nullptr;
  for (const ZoneView& z : world.zones)
    if (IsNewArea(z) && (!best || z.price < best->price)) best = &z;
  return best;
}

std::string PanelRoot(const std::string& buttonPath) {
  size_t first = buttonPath.find('/');
  size_t second = first == std::string::npos ? first : buttonPath.find('/', first + 1);
  return second == std::string::npos ? buttonPath : buttonPath.substr(0, second);
}

// The panel's close button: shown and tappable exactly while the panel is open.
std::string PanelClose(const WorldView& world) {
  if (world.upgrades.empty()) return "";
  const std::string root = PanelRoot(world.upgrades.front().button) + "/";
  for (const ButtonView& b : world.buttons)
    if (b.path.rfind(root, 0) == 0 && EndsWith(b.path, "/Close")) return b.path;
  return "";
}

bool PanelOpen(const WorldView& world) {
  std::string close = PanelClose(world);
  return !close.empty() && Tappable(world, close);
}

// Opens the upgrade panel and the card's tab, then taps the card.
std::optional<Goal> BuyUpgrade(const WorldView& world, const std::string& button) {
  if (!PanelOpen(world)) {
    if (!Tappable(world, kUpgradesButton)) return std::nullopt;
    // The panel slides open: a second tap meanwhile would close it again.
    return TapButton(kUpgradesButton, "open the upgrades", kPanelSlideSeconds);
  }
  if (Tappable(world, button)) return TapButton(button, "buy " + button);
  const std::string tab = UpgradeTabOf(button);
  if (!tab.empty() && !world.Shows(button) && Tappable(world, tab)) return TapButton(tab, "open the tab of " + button);
  return std::nullopt;
}

std::optional<Goal> PayInto(const WorldView& world, const ZoneView& zone) {
  if (world.cratesHeld > 0 && world.transferring) return std::nullopt;
  return WalkTo(zone.standOn, kStayOnZone, "pay into " + zone.path);
}

const ZoneView* ZoneByPlace(const WorldView& world, const std::string& place) {
  for (const ZoneView& z : world.zones)
    if (z.path == place || z.standOn == place || place.rfind(z.path + "/", 0) == 0) return &z;
  return nullptr;
}

// Free play: the next stage first, small purchases beside it, upgrades with what is left.
std::optional<Goal> Spend(const WorldView& world) {
  if (const UpgradeView* u = UpgradeToBuy(world, world.balance))
    if (auto g = BuyUpgrade(world, u->button)) return g;
  if (const ZoneView* zone = ZoneToBuy(world)) return PayInto(world, *zone);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The current quest, by the kind of its step.

std::optional<Goal> PlayQuest(const WorldView& world) {
  const QuestView& q = world.quest;
  const std::string& kind = q.kind;
  const std::string& target = q.target;
  if (kind == "UnlockShelfQuest") {
    const ZoneView* zone = ZoneByPlace(world, target);
    // Paid in as the balance grows: go when there is enough for it or a fair share of it.
    if (!zone || zone->price <= world.balance || world.balance >= kPayInChunk) return PayInto(world, zone ? *zone : ZoneView{target, target});
    return Earn(world);
  }
  if (kind == "TargetCountQuest" || kind == "IncreaseHappy") {
    if (auto g = StockCarriedCrates(world)) return g;
    if (auto g = FetchCrate(world, false)) return g;
    if (auto g = Serve(world, false); g && world.cratesHeld == 0) {
      // The marker shows the till that counts.
      for (const CheckoutView& c : world.checkouts)
        if (c.playerPoint == target && !c.cashierAwake) return WalkTo(target, kStayAtTill, "serve for the quest");
      return g;
    }
    return Earn(world);
  }
  if (kind == "MoneyControl" && q.spend) {
    // The quest asks for upgrades: the next stage does not hold them back.
    const UpgradeView* u = UpgradeToBuy(world, world.balance, false);
    if (u) return BuyUpgrade(world, u->button);
    return Earn(world);
  }
  if (kind == "UpgradeQuest") {
    const UpgradeView* wanted = nullptr;
    for (const UpgradeView& u : world.upgrades)
      if (u.button == q.upgradeButton) wanted = &u;
    if (wanted && wanted->cost <= world.balance)
      if (auto g = BuyUpgrade(world, wanted->button)) return g;
    // A card on a closed tab is out of sight; the quest tells its price.
    if (!wanted && !q.upgradeButton.empty() && q.upgradeCost <= world.balance)
      if (auto g = BuyUpgrade(world, q.upgradeButton)) return g;
    return Earn(world);
  }
  if (kind == "RefillShelf") {
    if (world.cratesHeld > 0 && !world.transferring) return WalkTo(target, 1.0f, "stock the quest's shelf");
    if (!world.crates.empty() && world.cratesHeld == 0) return FetchCrate(world, true).value_or(Earn(world));
    return Earn(world);
  }
  if (kind == "MultiplaRefillQuest") return Earn(world, true);
  if (kind == "TakeMopQuest") {
    if (world.holdingMop) return std::nullopt;
    return WalkTo(target, kStayOnMopStand, "take the mop");
  }
  if (kind == "CleanQuest") {
    if (!world.holdingMop && !world.mopStand.empty()) return WalkTo(world.mopStand, kStayOnMopStand, "take the mop");
    const DirtView* dirtiest = nullptr;
    for (const DirtView& d : world.dirt)
      if (!dirtiest || d.level > dirtiest->level) dirtiest = &d;
    glm::vec3 at;
    if (dirtiest && world.PositionOf(dirtiest->path, at)) return MopAt(at, 3, "mop " + dirtiest->path);
    return Earn(world);
  }
  if (kind == "ColliderQuest" || kind == "BreakMopQuest") return WalkTo(target, 1.5f, "walk onto the marker");
  // Waiting steps (a delivery, a look at the next sign) and free play: the store's upkeep.
  if (kind == "MoneyControl" || kind == "WaitProductQuest" || kind == "LookQuest" || kind.empty() || target.empty())
    return std::nullopt;
  // A step this player does not know: go where the marker points, then carry on.
  glm::vec3 at;
  if (world.PositionOf(target, at) && LevelDistance(at, world.player) > 1) return WalkTo(target, 1.5f, "follow the marker");
  return std::nullopt;
}

// Panels that stop the store wait for a tap: an advert's close, a day's end, an offer of a boost.
std::optional<Goal> AnswerPanels(const WorldView& world) {
  for (const ButtonView& b : world.buttons) {
    if (!b.interactable) continue;
    if (b.path.rfind("Ads", 0) == 0 && EndsWith(b.path, "/Close")) return TapButton(b.path, "close the advert");
    if (EndsWith(b.path, "/NextDay") || EndsWith(b.path, "/NoThanks")) {
      // A free boost is taken; one that costs an advert is declined.
      std::string panel = b.path.substr(0, b.path.rfind('/'));
      if (panel.find("/Free") != std::string::npos && Tappable(world, panel + "/Take"))
        return TapButton(panel + "/Take", "take the free boost");
      return TapButton(b.path, "answer " + panel);
    }
  }
  return std::nullopt;
}

}  // namespace

int UpgradeRank(const std::string& name) {
  // Profit pays for everything after it; speed and capacity make each round shorter; the truck
  // keeps the shelves full; staff upgrades matter once staff is hired.
  static const std::array<const char*, 12> kOrder = {"Profit",          "Speed",         "Capacity",
                                                      "DeliveryTime",    "DeliveryCapacity", "CashierSpeed",
                                                      "CashierEnergy",   "HaulerSpeed",   "HaulerCapacity",
                                                      "HaulerEnergy",    "AttendantSpeed", "AttendantEnergy"};
  for (size_t i = 0; i < kOrder.size(); ++i)
    if (name == kOrder[i]) return static_cast<int>(i);
  return static_cast<int>(kOrder.size());
}

const ZoneView* ZoneToBuy(const WorldView& world) {
  const ZoneView* stage = NextStage(world);
  if (stage && stage->price <= world.balance) return stage;
  const ZoneView* side = nullptr;
  for (const ZoneView& z : world.zones) {
    // Free signs are the guided start's, or cost an advert: not this player's way to spend.
    if (IsNewArea(z) || z.free || z.price > world.balance) continue;
    if (stage && z.price > kSmallBesideStage * stage->price) continue;
    if (!side || z.price < side->price) side = &z;
  }
  if (side) return side;
  if (stage && world.balance >= kPayInChunk) return stage;
  return nullptr;
}

bool IsComplete(const WorldView& world) {
  return world.quest.freePlay && world.stages > 0 && world.stage + 1 >= world.stages && !NextStage(world);
}

std::string UpgradeTabOf(const std::string& card) {
  const std::string pages = "/Pages/";
  const size_t at = card.find(pages);
  if (at == std::string::npos) return "";
  const size_t page = at + pages.size(), end = card.find('/', page);
  if (end == std::string::npos) return "";
  return card.substr(0, at) + "/Tabs/" + card.substr(page, end - page) + "Tab";
}

const UpgradeView* UpgradeToBuy(const WorldView& world, float budget, bool besideStage) {
  const ZoneView* stage = besideStage ? NextStage(world) : nullptr;
  const UpgradeView* best = nullptr;
  for (const UpgradeView& u : world.upgrades) {
    if (!std::isfinite(u.cost) || u.cost > budget) continue;
    if (stage && u.cost > kSmallBesideStage * stage->price) continue;
    if (!best || UpgradeRank(u.name) < UpgradeRank(best->name) ||
        (UpgradeRank(u.name) == UpgradeRank(best->name) && u.cost < best->cost))
      best = &u;
  }
  return best;
}

// The mop fills the hands: it goes back to its stand when the quest does not ask for it.
bool KeepsTheMop(const WorldView& world) {
  return !world.quest.freePlay && (world.quest.kind == "CleanQuest" || world.quest.kind == "TakeMopQuest");
}

Goal ChooseGoal(const WorldView& world, const std::set<std::string>& visitedSpots) {
  if (auto g = AnswerPanels(world)) return *g;
  if (world.quest.flying) return WaitFor(0.5f, "the camera shows the goal");
  // A stray basket fills the hands as well: handed in where baskets go back.
  // (Standing there already with the hands still full, the return takes nothing more: go on.)
  glm::vec3 basketReturn;
  if (world.holdingBascet && world.PositionOf(world.basketReturn, basketReturn) &&
      LevelDistance(basketReturn, world.player) > 1) {
    if (PanelOpen(world)) return TapButton(PanelClose(world), "close the upgrades");
    return WalkTo(world.basketReturn, 1.0f, "hand in the basket");
  }
  if (world.holdingMop && !KeepsTheMop(world) && !world.mopStand.empty()) {
    if (PanelOpen(world)) return TapButton(PanelClose(world), "close the upgrades");
    return WalkTo(world.mopStand, kStayOnMopStand, "put the mop back");
  }
  const bool spending = world.quest.kind == "UpgradeQuest" || (world.quest.kind == "MoneyControl" && world.quest.spend) ||
                        world.quest.freePlay;
  if (auto g = world.quest.freePlay ? std::nullopt : PlayQuest(world)) {
    // An open panel is closed before walking off.
    if (g->kind != GoalKind::TapButton && PanelOpen(world)) return TapButton(PanelClose(world), "close the upgrades");
    return *g;
  }
  if (spending || world.quest.freePlay || world.quest.kind.empty()) {
    if (auto g = StockCarriedCrates(world)) return *g;
    if (world.quest.freePlay && world.cratesHeld == 0 && !PanelOpen(world))
      for (const std::string& spot : world.minigameSpots)
        if (!visitedSpots.contains(spot)) return WalkTo(spot, kStayOnRing, "play the mini-game at " + spot);
    if (auto g = Spend(world)) {
      if (g->kind != GoalKind::TapButton && PanelOpen(world)) return TapButton(PanelClose(world), "close the upgrades");
      return *g;
    }
  }
  if (PanelOpen(world)) return TapButton(PanelClose(world), "close the upgrades");
  return Earn(world);
}

}  // namespace grocer::autoplay
