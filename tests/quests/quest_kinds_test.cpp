// The quest steps against the notifications they watch: each completes on its event (or
// its count), exactly once per activation, and hears nothing while inactive or after it was
// deactivated.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "cleaning/dirt_controller.h"
#include "cleaning/mop_area.h"
#include "customers/bascet.h"
#include "platform/ui/canvas_group.h"
#include "products/vehicle_product_manager.h"
#include "quests/counting_quests.h"
#include "quests/event_quests.h"
#include "quests/money_control.h"
#include "player/player_trigger.h"
#include "staff/rayon_worker.h"
#include "support/loop_fixture.h"
#include "support/quest_scene.h"
#include "upgrades/upgrade.h"

namespace grocer {
namespace {

// The members are public because the raise functions in the table are plain functions outside the
// class. The using declarations open up what LoopTest keeps to its own subclasses.
class QuestSteps : public testing::LoopTest {
 public:
  // The sources the table of kinds raises.
  using LoopTest::economy;
  using LoopTest::shelf;
  using LoopTest::shelfZone;
  using LoopTest::till;
  // Extra objects join the standard quest scene, and one step follows so that the components have
  // started before a test activates a quest.
  void LoadSteps(const nlohmann::json& extra = nlohmann::json::array()) {
    Load(testing::QuestSceneJson(extra, options));
    Step();
  }
  // Finds the step through its base class, since each object under Quests carries a different
  // subclass. It throws with the name, which reads better in a failure than a crash on a null
  // pointer.
  TargetQuest& StepAt(const std::string& name) {
    for (const auto& c : Obj("Quests/" + name).components())
      if (auto* step = dynamic_cast<TargetQuest*>(c.get())) return *step;
    throw std::runtime_error("no quest step on " + name);
  }
  MopArea& mop() { return *Obj("Cleaning").GetComponent<MopArea>(); }
  DirtController& dirt() { return *Obj("Cleaning").GetComponent<DirtController>(); }
  Bascet& basket(int i) { return *Obj("Baskets/B" + std::to_string(i)).GetComponent<Bascet>(); }
  VehicleProductManager& vehicle() { return *Obj("Delivery").GetComponent<VehicleProductManager>(); }
  Upgrade& capacity() { return *Obj("Upgrades/Capacity").GetComponent<Upgrade>(); }
  RayonWorker& attendant() { return *Obj("Attendant").GetComponent<RayonWorker>(); }
  // The attendant hired and woken; the waking step put it to sleep as it began.
  void WakeTheAttendant() {
    // Raised several times in one test, so it hires only the first time. Going to sleep before
    // each waking makes every call a real change from asleep to awake.
    if (!attendant().Unlocked()) attendant().Hire();
    attendant().FallAsleep();
    attendant().WakeUp();
  }
  // The player leaves again at the end, so the next call is a new entry into the spot and not a
  // continued stay.
  void WalkIntoTheQuestSpot() {
    PlacePlayer({12, 0, -12});
    Step(2);
    PlayerAway();
    Step(2);
  }
  void Wait(double seconds) { StepSeconds(seconds); }
  // It counts raises made while the step was inactive too, and goes to the raise function as its
  // second argument.
  int raised = 0;  // events raised so far in the test, for the kinds that alternate sources
};

// The raise functions are plain pointers, so the lambdas in the table cannot capture. They get the
// fixture and the number of earlier raises as arguments instead.
struct KindCase {
  const char* name;
  const char* step;         ///< object under Quests
  int events;               ///< raises that complete it
  void (*raise)(QuestSteps&, int);
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// QuestSteps is already a gtest fixture, so only the parameter interface is mixed in.
// TestWithParam would bring in a second Test base.
class QuestKind : public QuestSteps, public ::testing::WithParamInterface<KindCase> {
 protected:
  void Raise() { GetParam().raise(*this, raised++); }
};

// Takes one step through its life: deaf while inactive, complete on exactly the last event needed,
// deaf again after completion and after deactivation, then ready for another round. The inactive
// raise comes first because a step that listened from loading on would already have counted it.
TEST_P(QuestKind, CompletesOnItsEventsOnceAndOnlyWhileActive) {
  const KindCase& c = GetParam();
  LoadSteps();
  TargetQuest& step = StepAt(c.step);
  int completions = 0;
  step.QuesComp().Add([&] { ++completions; });

  Raise();
  EXPECT_EQ(completions, 0) << "an inactive step hears nothing";
  if (step.HasCounter()) {
    EXPECT_EQ(step.CurrentNumber(), 0) << "nor counts";
  }

  step.ActiveAction();
  EXPECT_TRUE(step.active);
  // Raises one event fewer than needed. For a kind with 2 events that is one raise, and for a kind
  // with 1 the loop does not run.
  for (int i = 1; i < c.events; ++i) Raise();
  EXPECT_EQ(completions, 0) << "one event short";
  Raise();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(step.active);
  Raise();
  EXPECT_EQ(completions, 1) << "an event after completion does not complete it again";

  step.DisableAction();
  // Remembers the count after deactivation, since a counting step keeps its number and the next
  // raise must leave it alone.
  const int counted = step.HasCounter() ? step.CurrentNumber() : 0;
  Raise();
  EXPECT_EQ(completions, 1);
  if (step.HasCounter()) {
    EXPECT_EQ(step.CurrentNumber(), counted) << "a deactivated step stopped listening";
  }

  step.ActiveAction();
  step.ActiveAction();  // a second activation of the same quest changes nothing
  // One raise must give one completion, 2 in total; a listener added twice by the double
  // activation could answer twice. Counting steps are left out, as a single raise need not
  // complete them.
  if (!step.HasCounter()) {
    Raise();
    EXPECT_EQ(completions, 2) << "activated again, it completes again, once";
  }
}

const KindCase kQuestKinds[] = {
    {"TakeMop", "TakeMop", 1, [](QuestSteps& t, int) { t.mop().takeMop.Invoke(); }},
    {"BreakMop", "BreakMop", 1, [](QuestSteps& t, int) { t.mop().breakMop.Invoke(); }},
    {"UnlockShelf", "UnlockShelf", 1, [](QuestSteps& t, int) { t.shelfZone().buy.Invoke(); }},
    {"RefillShelf", "RefillShelf", 1, [](QuestSteps& t, int) { t.shelf().itemAdded.Invoke(); }},
    {"WaitProduct", "WaitProduct", 1, [](QuestSteps& t, int) { t.vehicle().itemGet.Invoke(); }},
    {"Collider", "Collider", 1, [](QuestSteps& t, int) { t.WalkIntoTheQuestSpot(); }},
    {"Look", "Look", 1, [](QuestSteps& t, int) { t.Wait(2.1); }},
    {"IncreaseHappy", "Happy", 1, [](QuestSteps&, int) { PopularityControl::Instance()->SetPopularityValue(70); }},
    {"TargetCount", "Serve", 2, [](QuestSteps& t, int) { t.till().sellItem.Invoke(); }},
    {"Clean", "Clean", 2, [](QuestSteps& t, int) { t.dirt().clean.Invoke(); }},
    {"Upgrade", "Upgrade", 2, [](QuestSteps& t, int) { t.capacity().OnUpgrade.Invoke(); }},
    {"MultipleBaskets", "Baskets", 2, [](QuestSteps& t, int n) { t.basket(n % 2).grapped.Invoke(); }},
    {"MultiplaRefill", "Refills", 2, [](QuestSteps& t, int) { t.shelf().itemAdded.Invoke(); }},
    {"MultipleShelfType", "ShelfTypes", 1,
     [](QuestSteps& t, int n) {
       // The step counts zones that are bought, not purchase events. Buying on raise 0, made while
       // inactive, would leave the zone bought before the step is activated.
       if (n > 0) t.shelfZone().SetUnlock(1);  // it counts bought zones: the inactive raise buys none
       t.shelfZone().onBuy.Invoke();
     }},
    {"MoneyEarned", "Earn", 2, [](QuestSteps& t, int) { t.economy().AddingMoney.Invoke(30); }},
    {"MoneySpent", "Spend", 2, [](QuestSteps& t, int) { t.economy().SpendMoney.Invoke(-30); }},
    {"WakeWorker", "Wake", 1, [](QuestSteps& t, int) { t.WakeTheAttendant(); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, QuestKind, ::testing::ValuesIn(kQuestKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestSteps, IncreaseHappyCompletesAtItsMarkNotBelowAndNotAtActivation) {
  LoadSteps();
  // Popularity is raised above the mark of 60 before activation, and the step still waits: it
  // judges a change, not the state it finds. 59.5 is short of the mark, and exactly 60 completes
  // it.
  PopularityControl::Instance()->SetPopularityValue(80);
  TargetQuest& step = StepAt("Happy");
  step.ActiveAction();
  EXPECT_TRUE(step.active) << "popularity already above the mark waits for the next change";
  PopularityControl::Instance()->SetPopularityValue(59.5f);
  EXPECT_TRUE(step.active);
  PopularityControl::Instance()->SetPopularityValue(60.0f);
  EXPECT_FALSE(step.active);
}

TEST_F(QuestSteps, ASpendingGoalCountsDebitsUnderItsQuestsKeyAndShowsThemPositive) {
  // The level becomes the front of the key, so the running total of quest 4 is stored under
  // \"4CollectMoney\" and does not mix with another quest's.
  PlayerPrefs::SetInt("QuestLevel", 4);
  LoadSteps();
  auto& step = static_cast<MoneyControl&>(StepAt("Spend"));
  step.targetMoney = 500;
  step.ActiveAction();
  // Debits arrive negative and are stored that way: -300 and then -250 make -550. The player sees
  // 300 and then 550, and the goal of 500 is met on that absolute value.
  economy().SpendMoney.Invoke(-300);
  EXPECT_TRUE(step.active);
  EXPECT_EQ(step.CurrentNumber(), 300);
  economy().SpendMoney.Invoke(-250);
  EXPECT_FALSE(step.active);
  EXPECT_EQ(PlayerPrefs::GetInt("4CollectMoney"), -550);
  EXPECT_EQ(step.CurrentNumber(), 550);
  EXPECT_EQ(step.TargetNumberText(), "500");
  economy().AddingMoney.Invoke(1000);
  EXPECT_EQ(PlayerPrefs::GetInt("4CollectMoney"), -550) << "a spending goal ignores income";
}

TEST(MoneyTotal, StaysWithinIntAndItsAbsoluteValueToo) {
  struct Case {
    int total, amount, expected;
  };
  // The total is kept between -INT_MAX and INT_MAX. INT_MIN is excluded because its absolute value
  // does not fit in an int, so even adding 0 to it gives -INT_MAX. Ordinary sums such as 100 and
  // -300 are left as they are.
  for (Case c : {Case{10, 5, 15}, Case{-10, -5, -15}, Case{INT_MAX, 1, INT_MAX}, Case{-INT_MAX, -1, -INT_MAX},
                 Case{INT_MIN, 0, -INT_MAX}, Case{100, -300, -200}})
    EXPECT_EQ(AddToMoneyTotal(c.total, c.amount), c.expected) << c.total << " + " << c.amount;
}

TEST_F(QuestSteps, WaitingForTheDeliveryStartsTheShortFirstTripAndCompletesWhenItIsUnloaded) {
  LoadSteps();
  TargetQuest& step = StepAt("WaitProduct");
  step.ActiveAction();
  // Activating the step is all the test does, so the step itself has to start the trip. One second
  // beyond the tutorial time leaves room for unloading, and a trip that never comes fails instead
  // of hanging.
  EXPECT_TRUE(StepUntil([&] { return !step.active; }, VehicleProductManager::kTutorialSeconds + 1));
  EXPECT_EQ(vehicle().tripsArrived, 1);
}

TEST_F(QuestSteps, LookingAroundHidesTheHudForItsTimeAndASkipBringsItBack) {
  // The standard quest scene needs a HUD added here, as the step hides it through the UIManager's
  // main canvas.
  const nlohmann::json hud = {{"name", "HUD"},
                              {"components", {{{"type", "CanvasGroup"}}, {{"type", "UIManager"}, {"mainCanvas", "HUD"}}}}};
  LoadSteps(nlohmann::json::array({hud}));
  auto& group = *Obj("HUD").GetComponent<CanvasGroup>();
  TargetQuest& step = StepAt("Look");
  step.ActiveAction();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  // The look lasts 2 seconds: at 1.9 the HUD is still hidden, and at 2.1 it is back and the step
  // is complete.
  StepSeconds(1.9);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(step.active);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_FALSE(step.active);

  step.DisableAction();
  step.ActiveAction();
  StepSeconds(0.5);
  // Deactivating halfway has to restore the HUD at once, or a skipped quest would leave the player
  // without it.
  step.DisableAction();  // the quest was skipped
  EXPECT_FLOAT_EQ(group.alpha, 1);
  // Waits past the moment when the cut-short look would have ended, so a timer left running would
  // show up in the alpha.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(QuestSteps, ShelfTypesCountTheListedZonesThatAreBought) {
  LoadSteps();
  auto& step = static_cast<MultipleShelfType&>(StepAt("ShelfTypes"));
  step.targetIndex = 2;
  step.neededUnlockObject.push_back(step.neededUnlockObject[0]);  // the same zone listed twice counts twice
  step.ActiveAction();
  EXPECT_EQ(step.CheckShelfs(), 0);
  // The zone is marked as bought before the event is raised, because the event only prompts a
  // recount. One purchase then moves the count from 0 to 2 through the doubled entry.
  shelfZone().SetUnlock(1);
  shelfZone().onBuy.Invoke();
  EXPECT_EQ(step.currentIndex, 2);
  EXPECT_FALSE(step.active);
}

TEST_F(QuestSteps, WakingPutsTheHiredWorkerToSleepAsItBeginsAndAWorkerNotHiredHoldsNothingUp) {
  LoadSteps();
  TargetQuest& step = StepAt("Wake");
  // A goal that needs a worker who was not hired counts as met, since the quest could never be
  // completed otherwise.
  EXPECT_TRUE(step.GoalMet()) << "nobody to wake";
  attendant().Hire();
  EXPECT_FALSE(step.GoalMet());
  step.ActiveAction();
  // Activation puts the worker to sleep itself, so the player has someone to wake straight away.
  EXPECT_TRUE(attendant().sleep) << "no waiting for its first nap";
  StepSeconds(1);
  EXPECT_TRUE(step.active) << "asleep is not woken";
  attendant().WakeUp();
  EXPECT_FALSE(step.active);
}

TEST_F(QuestSteps, PuttingTheMopBackIsMetByAShopkeeperWithoutTheMop) {
  LoadSteps();
  TargetQuest& step = StepAt("BreakMop");
  PlayerTrigger& player = *Obj("Player").GetComponent<PlayerTrigger>();
  player.holdingMop = true;
  // The goal is read from the player's hands. After a restart they are empty and no put-back event
  // will come, so this check is what keeps the quest from getting stuck.
  EXPECT_FALSE(step.GoalMet());
  // A restart: the held mop is not saved, it hangs on its stand again.
  player.holdingMop = false;
  EXPECT_TRUE(step.GoalMet());
}

}  // namespace
}  // namespace grocer
