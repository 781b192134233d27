// GuidedPlay: the guided start of the game's own scene played headless in one sitting, as a
// sensible new player would: it reads the current quest (its kind and its target, as the state
// dump shows them), does what the quest asks with the player's own input (walking with the stick,
// tapping, clicking the HUD), and between goals keeps the store going: crates onto shelves that
// run low, serving at the till while no cashier does, banking the notes. It records the game time
// each quest took. A restart can be asked for at a given quest, to show that the sequence goes on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_commands.h"
#include "app/script_runner.h"
#include "autoplay/planner.h"
#include "checkout/check_out.h"
#include "checkout/money_area.h"
#include "cleaning/dirt.h"
#include "cleaning/dirt_controller.h"
#include "core/economy_manager.h"
#include "expansion/buy_trigger.h"
#include "minigames/minigame.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation/walk_steering.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "quests/counting_quests.h"
#include "quests/event_quests.h"
#include "quests/money_control.h"
#include "quests/quest_manager.h"
#include "staff/worker.h"
#include "ui/day_night.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrade_button.h"

namespace grocer::testing {

struct QuestTime {
  int level = 0;
  std::string text;
  std::string kind;
  double seconds = 0;  ///< game time from this quest's start to its completion
};

struct GuidedPlayReport {
  std::vector<QuestTime> quests;  ///< in the order played
  bool freePlay = false;          ///< the sequence was played to its end
  std::string stuck;              ///< the quest that took longer than allowed, if any
  std::string scriptError;
  std::vector<std::string> notes;  ///< clicks refused and walks that timed out, as the script reported them
  double seconds = 0;             ///< game time in all
  // Every quest must name a goal on the map: the first that did not.
  std::string withoutTarget;
};

struct GuidedPlayOptions {
  uint32_t seed = 1;
  double questLimitSeconds = 150;  ///< game time one quest may take before the run gives up
  // Quests are named by their step's object under Quests/Steps.
  std::string skipTo;                  ///< first skip the quests before this one with the developer key
  std::vector<std::string> restartAt;  ///< reload the scene (same save) as each of these quests begins
};

namespace guided_detail {

constexpr const char* kTill = "Store/Stage0/TillArea/PlayerPoint";
constexpr const char* kPile = "Store/Stage0/TillArea/MoneyArea";
constexpr const char* kCrates = "Store/Delivery/Spots/Pos";

inline Scene& TheScene() { return Engine::Instance().scene(); }
inline QuestManager* Quests() { return TheScene().FindObjectOfType<QuestManager>(); }

inline PlayerTrigger* Player() {
  GameObject* player = TheScene().Find("Player");
  return player ? player->GetComponent<PlayerTrigger>() : nullptr;
}

inline int Carried() {
  GameObject* anchor = TheScene().Find("Player/StackAnchor");
  StackObjects* stack = anchor ? anchor->GetComponent<StackObjects>() : nullptr;
  return stack ? stack->Count() : 0;
}

// Open shelves that can take a crate (two empty slots at least), emptiest first.
inline std::vector<Shelves*> ShelvesWanting(int emptyAtLeast) {
  std::vector<Shelves*> wanting;
  if (ShelvesManager* manager = ShelvesManager::Instance())
    for (auto& shelf : manager->shelves)
      if (shelf && shelf->gameObject().activeInHierarchy() && !shelf->filling &&
          static_cast<int>(shelf->EmptySlots().size()) >= emptyAtLeast && shelf->transform().Find("RefillZone"))
        wanting.push_back(shelf.Get());
  std::sort(wanting.begin(), wanting.end(), [](Shelves* a, Shelves* b) { return a->AvaibleCount() < b->AvaibleCount(); });
  return wanting;
}

// The index of the quest whose step is Quests/Steps/<stepName>; -1 when there is none.
inline int QuestIndex(const std::string& stepName) {
  QuestManager* quests = Quests();
  if (!quests) return -1;
  for (size_t i = 0; i < quests->questLists.size(); ++i)
    if (const TargetQuest* step = quests->questLists[i].targetQuest.Get())
      if (step->gameObject().name == stepName) return static_cast<int>(i);
  return -1;
}

// The crate spots share one name, so a path cannot tell them apart: `walktocrate N` steers the
// player to whatever crate stands on the N-th spot of the delivery area (as walkto does, by the
// stick), and ends once it is taken or gone.
inline void RegisterWalkToCrate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ScriptCommands::Register("walktocrate", [](ScriptCommandContext& ctx) {
    std::vector<Poses*> spots = TheScene().FindObjectsOfType<Poses>();
    const size_t n = ctx.words.empty() ? 0 : static_cast<size_t>(std::stoi(ctx.words[0]));
    GameObject* player = TheScene().Find("Player");
    Crate* crate = n < spots.size() && !spots[n]->isEmpty ? spots[n]->currentCreat.Get() : nullptr;
    if (!player || !crate || ctx.framesRun * Time::kFixedStep > 20) {
      Input::ClearStickOverride();
      return true;
    }
    WalkSteering steer = SteerTowards(*player, crate->gameObject());
    if (steer.reached) {
      Input::ClearStickOverride();
      return true;
    }
    Input::SetStickOverride(steer.stick);
    return false;
  });
}

inline int SpotWithACrate() {
  std::vector<Poses*> spots = TheScene().FindObjectsOfType<Poses>();
  for (size_t i = 0; i < spots.size(); ++i)
    if (!spots[i]->isEmpty && spots[i]->currentCreat) return static_cast<int>(i);
  return -1;
}

inline std::string RefillZone(Shelves& shelf) { return shelf.transform().Path() + "/RefillZone"; }

inline int NotesOnPiles() {
  int notes = 0;
  for (MoneyArea* pile : TheScene().FindObjectsOfType<MoneyArea>()) notes += pile->FilledCount();
  return notes;
}

inline MoneyArea* FullestPile() {
  MoneyArea* best = nullptr;
  for (MoneyArea* pile : TheScene().FindObjectsOfType<MoneyArea>())
    if (pile->FilledCount() > 0 && (!best || pile->FilledCount() > best->FilledCount())) best = pile;
  return best;
}

inline bool TillWorked() {
  GameObject* till = TheScene().Find("Store/Stage0/TillArea");
  CheckOut* checkout = till ? till->GetComponent<CheckOut>() : nullptr;
  return checkout && checkout->CashierHired() && checkout->CashierAwake();
}

inline float Balance() {
  EconomyManager* economy = TheScene().FindObjectOfType<EconomyManager>();
  return economy ? economy->Currency() : 0;
}

// What a tester looks at when a quest drags on.
inline std::string StoreSummary() {
  std::ostringstream s;
  s << "balance " << Balance() << ", notes " << NotesOnPiles() << ", carried " << Carried() << ", shelves";
  if (ShelvesManager* manager = ShelvesManager::Instance())
    for (auto& shelf : manager->shelves)
      if (shelf && shelf->gameObject().activeInHierarchy())
        s << " " << shelf->transform().Path() << "=" << shelf->AvaibleCount() << "/" << shelf->SlotCount();
  s << ", crates";
  for (Poses* spot : TheScene().FindObjectsOfType<Poses>())
    s << " " << (spot->isEmpty || !spot->currentCreat ? "-" : EnumName(spot->currentCreat->crateType));
  s << ", time scale " << Time::timeScale;
  if (QuestManager* q = Quests())
    if (QuestList* r = q->CurrentRecord())
      if (auto* purchase = dynamic_cast<UnlockShelfQuest*>(r->targetQuest.Get()); purchase && purchase->buyTrigger)
        s << ", zone owes " << purchase->buyTrigger->CurrentMoney() << " of " << purchase->buyTrigger->wantedMoney
          << (purchase->buyTrigger->gameObject().activeInHierarchy() ? "" : " (hidden)");
  if (Minigame* game = Minigame::Running()) s << ", in mini-game " << game->transform().Path();
  for (DayNight* day : TheScene().FindObjectsOfType<DayNight>())
    s << ", day " << day->elapsed() << "/" << day->length() << (day->dayNightPanel && day->dayNightPanel->activeInHierarchy() ? " ended" : "");
  if (PlayerTrigger* p = Player()) {
    glm::vec3 at = p->transform().position();
    s << ", player at " << at.x << "," << at.z;
  }
  return s.str();
}

// What keeps the store earning for a little while: restock the emptiest shelf when a crate for it
// waits, bank a pile worth the walk, else serve at the till (or, with a cashier there, wait).
inline std::string KeepTheStoreGoing(int notesWorthAWalk) {
  std::ostringstream s;
  // Any crate fills any shelf: its products become the shelf's.
  if (Carried() > 0)
    for (Shelves* shelf : ShelvesWanting(2)) {
      // Products jump over as the player steps into the shelf's zone: from outside it.
      GameObject* zone = TheScene().Find(RefillZone(*shelf));
      PlayerTrigger* player = Player();
      if (zone && player && glm::distance(zone->transform().position(), player->transform().position()) < 2.5f)
        s << "walkto " << kCrates << "\n";
      s << "walkto " << RefillZone(*shelf) << "\nwait 2\n";
      return s.str();
    }
  if (Carried() == 0)
    for (Shelves* shelf : ShelvesWanting(3))
      if (int spot = SpotWithACrate(); spot >= 0) {
        s << "walktocrate " << spot << "\nwait 0.5\nwalkto " << RefillZone(*shelf) << "\nwait 2\n";
        return s.str();
      }
  if (NotesOnPiles() >= notesWorthAWalk)
    if (MoneyArea* pile = FullestPile()) {
      s << "walkto " << pile->transform().Path() << "\nwait 1.5\n";
      return s.str();
    }
  if (TillWorked() || Carried() > 0) return "wait 2\n";
  return std::string("walkto ") + kTill + "\nwait 4\n";
}

// The upgrade panel is opened (unless it is open) on the card's tab, the card bought and the panel
// closed again.
inline std::string BuyUpgrade(Upgrade* upgrade) {
  if (!upgrade || !upgrade->upgradeButton) return "wait 1\n";
  GameObject* panel = TheScene().Find("HUD/UpgradePanel");
  CanvasGroup* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr;
  const bool open = group && group->interactable;
  const char* close = TheScene().Find("HUD/UpgradePanel/Header/Close") ? "HUD/UpgradePanel/Header/Close" : "HUD/UpgradesButton";
  const std::string card = upgrade->upgradeButton->transform().Path();
  const std::string tab = autoplay::UpgradeTabOf(card);
  return std::string(open ? "" : "click HUD/UpgradesButton\nwait 0.5\n") + (tab.empty() ? "" : "click " + tab + "\nframes 2\n") +
         "click " + card + "\nwait 0.3\nclick " + close + "\nwait 1\n";
}

// Back and forth over a dirty spot with the mop (the one place a stick is held).
constexpr const char* kMopping =
    "joystick 0 -1\nwait 0.2\njoystick 1 0\nwait 0.3\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\njoystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\njoystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "release\nwait 0.5\n";

// The sort puzzle's start position solved by taps (its spirals at the headless 540x960).
inline std::string SolveSortPuzzle() {
  const float spiral[5][2] = {{0.226f, 0.601f}, {0.5f, 0.601f}, {0.774f, 0.601f}, {0.372f, 0.314f}, {0.628f, 0.314f}};
  const int moves[][2] = {{0, 4}, {1, 0}, {3, 1}, {2, 3}, {2, 1}, {2, 4}, {1, 2}, {3, 1}, {3, 4}, {0, 3}, {0, 1}};
  std::ostringstream s;
  s << "wait 2\n";
  for (const auto& m : moves)
    s << "tap " << spiral[m[0]][0] << ' ' << spiral[m[0]][1] << "\nwait 0.5\ntap " << spiral[m[1]][0] << ' '
      << spiral[m[1]][1] << "\nwait 1.1\n";
  return s.str() + "wait 2\n";
}

// What the player does next for the current quest.
inline std::string NextActions() {
  // The end of a day stops the store until the panel's button starts the next one.
  for (DayNight* day : TheScene().FindObjectsOfType<DayNight>())
    if (day->dayNightPanel && day->dayNightPanel->activeInHierarchy())
      for (Button* button : day->dayNightPanel->GetComponentsInChildren<Button>())
        if (button->IsInteractable()) return "click " + button->transform().Path() + "\nwait 1\n";
  if (Minigame* game = Minigame::Running()) {
    if (game->gameObject().name == "Sort") return SolveSortPuzzle();
    // A ring walked over on the way (the vacuum's lies between the shelves): the player leaves it
    // as a tab switch would, which the game treats as an ordinary exit.
    Minigame::LeaveRunning();
    return "joystick 0 -1\nwait 0.8\nrelease\nwait 1\n";
  }
  QuestManager* quests = Quests();
  QuestList* record = quests ? quests->CurrentRecord() : nullptr;
  TargetQuest* step = record ? record->targetQuest.Get() : nullptr;
  if (!step || !step->active) return KeepTheStoreGoing(6);
  const std::string target = record->targetCamPos ? record->targetCamPos->Path() : "";
  std::ostringstream s;
  if (auto* purchase = dynamic_cast<UnlockShelfQuest*>(step)) {
    BuyTrigger* zone = purchase->buyTrigger.Get();
    const int owed = zone ? zone->wantedMoney - zone->CurrentMoney() : 0;
    // A zone takes part payments: worth a walk once the balance covers it or a good share of it.
    // Shelves that run dry earn nothing: restocked first while the zone still wants more.
    const bool restock = Carried() > 0 || (!ShelvesWanting(4).empty() && SpotWithACrate() >= 0);
    if (zone && !zone->free && (Balance() < std::min(static_cast<float>(owed), 60.0f) ||
                                (restock && Balance() < static_cast<float>(owed))))
      return KeepTheStoreGoing(4);
    // Bank the pile on the way, and step onto the zone afresh: payments start as the player enters.
    if (MoneyArea* pile = FullestPile()) s << "walkto " << pile->transform().Path() << "\nwait 1\n";
    else if (zone && !zone->free) s << "walkto " << kPile << "\n";
    s << "walkto " << target << "\nwait 2.5\n";
  } else if (dynamic_cast<WaitProductQuest*>(step) || dynamic_cast<LookQuest*>(step)) {
    s << "wait 1\n";
  } else if (auto* upgrade = dynamic_cast<UpgradeQuest*>(step)) {
    Upgrade* u = dynamic_cast<Upgrade*>(upgrade->upgrade.Get());
    if (u && u->CheckLevel() && Balance() < static_cast<float>(u->NextCost())) return KeepTheStoreGoing(3);
    s << BuyUpgrade(u);
  } else if (auto* money = dynamic_cast<MoneyControl*>(step); money && money->spend) {
    // Faster shoes, the upgrade the first spending goal is priced for.
    Upgrade* speed = nullptr;
    for (Upgrade* u : TheScene().FindObjectsOfType<Upgrade>())
      if (u->upgradeButton && u->upgradeButton->gameObject().name == "SpeedButton") speed = u;
    if (speed && speed->CheckLevel() && Balance() >= static_cast<float>(speed->NextCost())) s << BuyUpgrade(speed);
    else return KeepTheStoreGoing(3);
  } else if (dynamic_cast<MoneyControl*>(step)) {
    return KeepTheStoreGoing(2);
  } else if (dynamic_cast<ColliderQuest*>(step) || dynamic_cast<TakeMopQuest*>(step) ||
             dynamic_cast<BreakMopQuest*>(step) || dynamic_cast<WakeWorkerQuest*>(step)) {
    s << "walkto " << target << "\nwait 1.5\n";
  } else if (dynamic_cast<RefillShelf*>(step) || dynamic_cast<MultiplaRefillQuest*>(step)) {
    return KeepTheStoreGoing(8);
  } else if (dynamic_cast<CleanQuest*>(step)) {
    for (Dirt* spot : TheScene().FindObjectsOfType<Dirt>())
      if (spot->cleanable) {
        s << "walkto " << spot->transform().Path() << "\n" << kMopping;
        return s.str();
      }
    return KeepTheStoreGoing(4);
  } else {
    // Serving, popularity, shelves to buy: the store's own work brings them.
    return KeepTheStoreGoing(6);
  }
  return s.str();
}

}  // namespace guided_detail

// Loads the game's scene through `load` (again at each restart, on the save PlayerPrefs holds) and
// plays until free play or until a quest will not finish.
inline GuidedPlayReport PlayGuidedSequence(const GuidedPlayOptions& o,
                                           const std::function<void()>& load) {
  using namespace guided_detail;
  RegisterWalkToCrate();
  Random::InitState(o.seed);
  load();
  GuidedPlayReport report;
  double questStart = 0, now = 0;
  std::vector<int> restarts;
  // Game time: a mini-game or the end of a day stops it.
  auto step = [&] {
    Engine::Instance().Frame(Time::kFixedStep);
    now += Time::deltaTime;
  };
  for (int i = 0; i < 30; ++i) step();  // the quest manager begins a tenth of a second in
  for (const std::string& name : o.restartAt) restarts.push_back(QuestIndex(name));
  const int skipTo = o.skipTo.empty() ? 0 : QuestIndex(o.skipTo);
  // The developer key: one press a frame or two, each skip buying what its quest asked to buy.
  while (Quests() && Quests()->QuestLevel() < skipTo && now < 60) {
    Input::TapKey(Key::RightArrow);
    step();
    step();
  }
  for (int i = 0; i < 120; ++i) step();  // the last skip's quest is activated
  questStart = now;
  int level = Quests() ? Quests()->QuestLevel() : 0;
  while (Quests() && !Quests()->FreePlay()) {
    // A restart once the quest has begun for good (its step listening), as a player quits mid-quest.
    QuestList* current = Quests()->CurrentRecord();
    const bool begun = current && current->targetQuest && current->targetQuest->active;
    if (auto due = std::find(restarts.begin(), restarts.end(), level); due != restarts.end() && begun) {
      restarts.erase(due);
      load();
      for (int i = 0; i < 30; ++i) step();
      continue;
    }
    QuestList* record = Quests()->CurrentRecord();
    if (record && !record->targetCamPos && report.withoutTarget.empty()) report.withoutTarget = record->questInfo;
    if (now - questStart > o.questLimitSeconds) {
      report.stuck = "quest " + std::to_string(level) + " \"" + (record ? record->questInfo : "") + "\" (" +
                     StoreSummary() + ") " + Quests()->QuestState().dump();
      break;
    }
    ScriptRunner script;
    std::string error;
    script.output = [&report](const std::string& line) {
      if (line.find("cannot be used") != std::string::npos || line.find("timed out") != std::string::npos)
        report.notes.push_back(line);
    };
    if (!script.LoadText(NextActions(), "guided play", error)) {
      report.scriptError = error;
      break;
    }
    while (!script.Finished() && Quests()->QuestLevel() == level) {
      script.BeforeFrame();
      if (script.Failed()) {
        report.scriptError = script.error();
        break;
      }
      step();
    }
    Input::ClearStickOverride();
    if (!report.scriptError.empty()) break;
    const int reached = Quests()->QuestLevel();
    if (reached != level) {
      QuestTime t;
      t.level = level;
      t.seconds = now - questStart;
      if (level >= 0 && level < static_cast<int>(Quests()->questLists.size())) {
        const QuestList& done = Quests()->questLists[static_cast<size_t>(level)];
        t.text = done.questInfo;
        if (done.targetQuest)
          if (const ComponentType* kind = ComponentRegistry::Instance().FindByType(typeid(*done.targetQuest)))
            t.kind = kind->name;
      }
      report.quests.push_back(t);
      level = reached;
      questStart = now;
    }
  }
  report.freePlay = Quests() && Quests()->FreePlay();
  report.seconds = now;
  return report;
}

}  // namespace grocer::testing
