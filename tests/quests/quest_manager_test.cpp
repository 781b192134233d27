// The quest manager on a small store: the first quest of a fresh save, the completion timeline,
// the saved counter across restarts, money counters, free play, the developer skip, the camera
// fly-to and its release, and the pointer's arithmetic.
#include "quests/quest_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/analytics.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"
#include "quests/counting_quests.h"
#include "quests/money_control.h"
#include "quests/target_quest.h"
#include "quests/virtual_arrow.h"
#include "support/loop_fixture.h"
#include "support/quest_scene.h"

namespace grocer {
namespace {

using nlohmann::json;

// The count is cut, not rounded, so 4.9 shows as 4 and the display never claims an event that has
// not been reached. The target arrives as finished text and may be compact, like \"1.5K\".
TEST(QuestCounter, ShowsTheSavedCountTruncatedThenTheTarget) {
  EXPECT_EQ(QuestCounterText(3, "10"), "3 / 10");
  EXPECT_EQ(QuestCounterText(4.9f, "10"), "4 / 10");
  EXPECT_EQ(QuestCounterText(120, "1.5K"), "120 / 1.5K");
  EXPECT_EQ(QuestCounterText(0, "1"), "0 / 1");
}

// Converting a float that is not a number or lies outside the range of int is undefined in C++, so
// such values must be caught first. Negative and not-a-number values become 0, while 3e9 and
// infinity become INT_MAX.
TEST(QuestCounter, ADamagedSavedCounterReadsAsASoundCount) {
  struct Case {
    float saved;
    int count;
  };
  for (Case c : {Case{0, 0}, Case{4.7f, 4}, Case{-3, 0}, Case{std::nanf(""), 0}, Case{INFINITY, INT_MAX},
                 Case{-INFINITY, 0}, Case{3e9f, INT_MAX}})
    EXPECT_EQ(SavedCount(c.saved), c.count) << c.saved;
}

// An offset is added to where the camera stands now, so (1,0,0) and then (0,2,0) lead from
// (0,10,-8) to (1,12,-8). A zero offset means a return to the base and not a stay, and 1e-6
// already counts as zero.
TEST(FlyToOffset, ConsecutiveOffsetsAddUpAndAZeroOneRestoresTheBase) {
  const glm::vec3 base{0, 10, -8};
  glm::vec3 first = FlyToFollowOffset(base, base, {1, 0, 0});
  EXPECT_EQ(first, glm::vec3(1, 10, -8));
  glm::vec3 second = FlyToFollowOffset(first, base, {0, 2, 0});
  EXPECT_EQ(second, glm::vec3(1, 12, -8));
  EXPECT_EQ(FlyToFollowOffset(second, base, {0, 0, 0}), base);
  EXPECT_EQ(FlyToFollowOffset(second, base, {1e-6f, 0, 0}), base) << "below the zero test's threshold";
}

TEST(ArrowFade, FadesFromThreeUnitsToOneAndKeepsItsOpacityFarAway) {
  struct Case {
    float distance, current, expected;
  };
  for (Case c : {Case{10, 0.3f, 0.3f}, Case{3, 0.7f, 0.7f}, Case{2.9f, 0.2f, 0.95f}, Case{2, 1, 0.5f},
                 Case{1, 1, 0}, Case{0.5f, 1, 0}})
    EXPECT_FLOAT_EQ(ArrowOpacity(c.distance, c.current), c.expected) << c.distance;
}

// The HUD, cameras and the quest manager with a sequence of four quests over the loop store.
json QuestObjects(const json& records) {
  // The records are put in by a patch that addresses the quest manager as element 6, so an object
  // inserted before it would shift that index and break the path. The empty questLists has to stay
  // in the text, because a JSON Patch replace fails on a path that does not exist.
  return json::parse(R"([
    {"name":"HUD","components":[{"type":"CanvasGroup"},
       {"type":"UIManager","missionPanel":"HUD/Mission","mainCanvas":"HUD"}],
     "children":[
       {"name":"Mission","components":[{"type":"CanvasGroup"}],"children":[
         {"name":"Info","components":[{"type":"Text"}]},
         {"name":"Counter","active":false,"children":[{"name":"Label","components":[{"type":"Text"}]}]},
         {"name":"Tick","components":[{"type":"CanvasGroup","alpha":0}]}]}]},
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"},{"type":"CameraBrain"}]},
    {"name":"PlayerCam","components":[{"type":"VirtualCamera","priority":10,"follow":"Player","followOffset":[0,10,-8]}]},
    {"name":"QuestCam","active":false,
     "components":[{"type":"VirtualCamera","priority":20,"followOffset":[0,12,-6]}]},
    {"name":"Marker","active":false},
    {"name":"Flags","children":[{"name":"Start0","active":false},{"name":"End0","active":false},
       {"name":"Start1","active":false},{"name":"End1","active":false},{"name":"Start2","active":false},
       {"name":"Unlock1","active":false},{"name":"Unlock3","active":false}]},
    {"name":"QuestManager","components":[{"type":"QuestManager","infoText":"HUD/Mission/Info",
       "targetValueUI":"HUD/Mission/Counter","tickUI":"HUD/Mission/Tick","yArrow":"Marker",
       "questCam":"QuestCam","mainCam":"PlayerCam","uiInfo":"HUD/Mission","questLists":[]}]}
  ])")
      .get<json>()
      .patch(json::array({{{"op", "replace"}, {"path", "/6/components/0/questLists"}, {"value", records}}}));
}

// Four records that differ in what they exercise: a purchase with a marker, a counter with a
// camera flight and an unlock area, a money counter, and a last one with no step at all. Their
// actions switch objects under Flags on, which lets a test see whether an action has run.
json FourQuests() {
  return json::parse(R"([
    {"questInfo":"Buy the shelf","targetQuest":"Quests/UnlockShelf","targetCamPos":"Store/Stage0/ShelveZone_Vegetable",
     "haveYArrow":true,"yArrowOffset":3,
     "onMissionStart":[{"target":"Flags/Start0","call":"SetActive","arg":true}],
     "onMissionEnd":[{"target":"Flags/End0","call":"SetActive","arg":true}]},
    {"questInfo":"Serve customers","targetQuest":"Quests/Serve","haveTargetValue":true,
     "haveCam":true,"targetCamPos":"Store/Stage0/CheckOut","addCamWaitTime":1,"unlockArea":["Flags/Unlock1"],
     "onMissionStart":[{"target":"Flags/Start1","call":"SetActive","arg":true}],
     "onMissionEnd":[{"target":"Flags/End1","call":"SetActive","arg":true}]},
    {"questInfo":"Earn money","targetQuest":"Quests/Earn","haveTargetValue":true,
     "onMissionStart":[{"target":"Flags/Start2","call":"SetActive","arg":true}]},
    {"questInfo":"Keep the store running","unlockArea":["Flags/Unlock3"]}
  ])");
}

class Quests : public testing::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // The list of played pulses outlives a single test, and the timeline test compares it as a
    // whole.
    Haptics::ClearPlayed();
  }
  void LoadQuests(const json& records = FourQuests()) {
    Load(testing::QuestSceneJson(QuestObjects(records), options));
    // The targets are set between Load and the first step, before the manager begins and writes
    // the counter. Set later, the counter would show the scene's own targets, and a saved count
    // would be judged against them.
    static_cast<TargetCountQuest&>(StepNamed("Serve")).targetCount = 10;
    static_cast<MoneyControl&>(StepNamed("Earn")).targetMoney = 1500;
    Step();
    StepSeconds(0.25);  // the manager begins 0.1 s after it starts; the marker and fly-to 0.1 s later
  }
  void RestartQuests() {
    // The reset drops the scene but keeps PlayerPrefs, which is what a restart of the game does.
    // Objects and components fetched before it are gone, so a test has to look them up again.
    Engine::Instance().Reset();
    LoadQuests();
  }
  TargetQuest& StepNamed(const std::string& name) {
    for (const auto& c : Obj("Quests/" + name).components())
      if (auto* step = dynamic_cast<TargetQuest*>(c.get())) return *step;
    throw std::runtime_error("no step " + name);
  }
  QuestManager& quests() { return *Obj("QuestManager").GetComponent<QuestManager>(); }
  // The odd default tells a level that was never saved from level 0.
  int Level() { return PlayerPrefs::GetInt("QuestLevel", -100); }
  std::string Info() { return Obj("HUD/Mission/Info").GetComponent<Text>()->text; }
  std::string Counter() { return Obj("HUD/Mission/Counter/Label").GetComponent<Text>()->text; }
  // Reads the object's own flag only; an object under a hidden parent still counts as shown here.
  bool Shown(const std::string& path) { return Obj(path).activeSelf(); }
  bool PlayerCanMove() { return Obj("Player").GetComponent<PlayerMovement>()->movementActive; }
  // No step runs between the events, so a count above 1 puts them all in the same frame.
  void Sell(int n = 1) {
    for (int i = 0; i < n; ++i) till().sellItem.Invoke();
  }
  // The right arrow is the developer skip, which completes the current quest.
  void PressRight() {
    Input::TapKey(Key::RightArrow);
    Step(2);  // down for a frame, then up again
  }
};

TEST_F(Quests, AFreshSaveShowsTheFirstQuestRunsItsStartActionsAndActivatesItsStep) {
  LoadQuests();
  EXPECT_EQ(quests().QuestLevel(), 0);
  EXPECT_EQ(Info(), "Buy the shelf");
  EXPECT_TRUE(Shown("Flags/Start0"));
  EXPECT_FALSE(Shown("Flags/End0")) << "no end actions at start-up";
  EXPECT_TRUE(StepNamed("UnlockShelf").active);
  EXPECT_FALSE(Shown("HUD/Mission/Counter")) << "this quest has no counter";
  EXPECT_FALSE(Shown("Flags/Unlock1")) << "objects of later quests do not exist yet";
  EXPECT_TRUE(Shown("Marker"));
  const glm::vec3 goal = Obj("Store/Stage0/ShelveZone_Vegetable").transform().position();
  EXPECT_NEAR(Obj("Marker").transform().position().x, goal.x, 1e-4);
  // The record's yArrowOffset of 3 is the lowest height above the goal, and the bobbing adds up to
  // 0.25. The check takes that range because the phase at this moment is not fixed.
  EXPECT_GE(Obj("Marker").transform().position().y, goal.y + 3) << "above the goal, bobbing up from there";
  EXPECT_LE(Obj("Marker").transform().position().y, goal.y + 3.25f);
  EXPECT_TRUE(PlayerCanMove());
  ASSERT_EQ(Analytics::SentNamed(Analytics::kLevelStarted).size(), 1u);
  // Analytics number the levels from 1, so the saved level 0 is reported as 1 and the second quest
  // as 2.
  EXPECT_EQ(Analytics::SentNamed(Analytics::kLevelStarted)[0].fields["level"], 1);
  EXPECT_EQ(Analytics::SentNamed(Analytics::kMainMenuLoaded).size(), 1u);
  EXPECT_EQ(Analytics::SentNamed(Analytics::kGameplayStarted).size(), 1u);
  // The state gives the current goal in words, with the path, the kind of step and the text,
  // matching what the HUD shows.
  const json state = quests().QuestState();
  EXPECT_EQ(state["target"], "Store/Stage0/ShelveZone_Vegetable");
  EXPECT_EQ(state["kind"], "UnlockShelfQuest");
  EXPECT_EQ(state["text"], "Buy the shelf");
}

TEST_F(Quests, ACompletionRunsOnItsTimeline) {
  LoadQuests();
  shelfZone().buy.Invoke();
  // The level is saved before the panel animation runs, so quitting during it does not lose the
  // completion.
  EXPECT_EQ(Level(), 1) << "saved at once";
  EXPECT_FALSE(Shown("Marker"));
  EXPECT_EQ(Info(), "Buy the shelf") << "the text changes once the tick is in";

  // By 0.3 seconds the text has changed, and the end actions of the old quest and the start
  // actions of the new one have run. The new step is not listening yet.
  StepSeconds(0.3);
  EXPECT_EQ(Info(), "Serve customers");
  EXPECT_TRUE(Shown("Flags/Start1"));
  EXPECT_TRUE(Shown("Flags/End0"));
  EXPECT_FALSE(Obj("HUD/Mission/Info").GetComponent<Text>()->enabled()) << "hidden while the panel shakes";
  EXPECT_EQ(Analytics::SentNamed(Analytics::kLevelCompleted).size(), 1u);
  EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{HapticPulse::Heavy});
  EXPECT_FALSE(StepNamed("Serve").active);

  // At 1.2 seconds the panel has settled with its counter, yet the step and the unlock area still
  // wait. Both have come by 1.55.
  StepSeconds(0.9);  // 1.2 s
  EXPECT_TRUE(Obj("HUD/Mission/Info").GetComponent<Text>()->enabled());
  EXPECT_TRUE(Shown("HUD/Mission/Counter"));
  EXPECT_EQ(Counter(), "0 / 10");
  EXPECT_FLOAT_EQ(Obj("HUD/Mission").GetComponent<CanvasGroup>()->alpha, 1);
  EXPECT_FLOAT_EQ(Obj("HUD/Mission/Tick").GetComponent<CanvasGroup>()->alpha, 0);
  EXPECT_FALSE(StepNamed("Serve").active) << "activated after enterCamTime";
  EXPECT_FALSE(Shown("Flags/Unlock1"));

  StepSeconds(0.35);  // 1.55 s
  EXPECT_TRUE(StepNamed("Serve").active);
  EXPECT_FALSE(StepNamed("UnlockShelf").active);
  EXPECT_TRUE(Shown("Flags/Unlock1"));
  EXPECT_EQ(Analytics::SentNamed(Analytics::kLevelStarted).back().fields["level"], 2);
}

TEST_F(Quests, TheFlyToHoldsThePlayerForItsTimeAndLetsGo) {
  LoadQuests();
  EXPECT_TRUE(PlayerCanMove()) << "the first quest has no fly-to";
  shelfZone().buy.Invoke();
  // Brings the test to just after the new quest's activation, where the camera flight has begun
  // and the player is held.
  StepSeconds(1.55);
  EXPECT_FALSE(PlayerCanMove());
  EXPECT_TRUE(Shown("QuestCam"));
  // The quest camera follows the goal itself, the till, while the player's camera keeps its own
  // target.
  EXPECT_EQ(Obj("QuestCam").GetComponent<VirtualCamera>()->follow.Get(), &Obj("Store/Stage0/CheckOut").transform());
  StepSeconds(2.9);  // addCamWaitTime 1 + 2 s, less a little
  EXPECT_FALSE(PlayerCanMove());
  // The flight lasts addCamWaitTime plus 2 seconds, 3 in all. The player is still held 2.9 seconds
  // after the check above and free at 3.1.
  StepSeconds(0.2);
  EXPECT_TRUE(PlayerCanMove());
  EXPECT_FALSE(Shown("QuestCam"));
}

// The hold on the player is released by the manager, so anything that stops the manager or the
// flight early has to release it too. Four such ends are tried: the manager switched off, the
// manager destroyed, the goal destroyed and an explicit interruption.
TEST_F(Quests, AFlyToCutShortNeverLeavesThePlayerLocked) {
  // Starting at the second quest makes the flight begin on loading, without playing through a
  // completion first. The level stays saved through the restarts below.
  PlayerPrefs::SetInt("QuestLevel", 1);
  LoadQuests();
  ASSERT_FALSE(PlayerCanMove()) << "the second quest flies to the till at start-up";
  Obj("QuestManager").SetActive(false);
  EXPECT_TRUE(PlayerCanMove());
  EXPECT_FALSE(Shown("QuestCam"));

  RestartQuests();
  ASSERT_FALSE(PlayerCanMove());
  scene().Destroy(Obj("QuestManager"));
  // The destruction takes effect during this step, so the release is checked after it.
  Step();
  EXPECT_TRUE(PlayerCanMove());

  // The goal itself goes (a stage change rebuilds the store): the fly-to still ends on time.
  RestartQuests();
  ASSERT_FALSE(PlayerCanMove());
  scene().Destroy(Obj("Store/Stage0/CheckOut"));
  // With the goal gone the camera has nothing to follow, but the end depends on time alone, so 3.1
  // seconds are enough.
  StepSeconds(3.1);
  EXPECT_TRUE(PlayerCanMove());
  EXPECT_FALSE(Shown("QuestCam"));

  // A scene call can end it at once.
  RestartQuests();
  ASSERT_FALSE(PlayerCanMove());
  quests().InterruptFlyTo();
  EXPECT_TRUE(PlayerCanMove());
}

TEST_F(Quests, TheCounterSurvivesARestartAndGoesOnCounting) {
  PlayerPrefs::SetInt("QuestLevel", 1);
  // The count is kept in its own key beside the level. Loading has to pass it to the step, so that
  // the next event makes 5 and not 1.
  PlayerPrefs::SetFloat("TargetValue", 4);
  LoadQuests();
  EXPECT_EQ(Counter(), "4 / 10");
  EXPECT_TRUE(Shown("HUD/Mission/Counter"));
  Sell();
  EXPECT_EQ(Counter(), "5 / 10");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TargetValue"), 5);

  // The new scene starts from the saved 5. It also checks that loading does not write the counter
  // back to 0.
  RestartQuests();
  EXPECT_EQ(Counter(), "5 / 10");
  EXPECT_EQ(Level(), 1);
}

TEST_F(Quests, OneShortAfterARestartCompletesOnTheFirstEvent) {
  PlayerPrefs::SetInt("QuestLevel", 1);
  // Nine of ten is still short, so loading must not complete the quest, and the first sale
  // afterwards must.
  PlayerPrefs::SetFloat("TargetValue", 9);
  LoadQuests();
  EXPECT_EQ(Level(), 1);
  Sell();
  EXPECT_EQ(Level(), 2);
}

TEST_F(Quests, ASavedCountPastItsTargetCompletesTheQuestOnLoad) {
  PlayerPrefs::SetInt("QuestLevel", 1);
  // A count of 12 against a target of 10 can come from a save made with a larger target. The quest
  // completes while loading, without waiting for one more event.
  PlayerPrefs::SetFloat("TargetValue", 12);
  LoadQuests();
  EXPECT_EQ(Level(), 2);
}

TEST_F(Quests, AMoneyGoalShowsItsSavedTotalPositiveInTheCompactFormat) {
  PlayerPrefs::SetInt("QuestLevel", 2);
  // The step's own signed total decides what is shown. Adding 30 to -120 gives -90, so the display
  // goes from 120 down to 90. The target of 1500 is shown as 1.5K.
  PlayerPrefs::SetInt("2CollectMoney", -120);
  PlayerPrefs::SetFloat("TargetValue", 120);
  LoadQuests();
  EXPECT_EQ(Counter(), "120 / 1.5K");
  economy().AddingMoney.Invoke(30);
  EXPECT_EQ(PlayerPrefs::GetInt("2CollectMoney"), -90) << "the saved total moves by the amount credited";
  EXPECT_EQ(Counter(), "90 / 1.5K");
}

// The zone is already bought when the quest begins, so its purchase event can no longer come. The
// manager has to ask the step whether its goal is met, or the sequence would stop here.
TEST_F(Quests, AZoneBoughtBeforeItsQuestCompletesTheQuestAsItBegins) {
  PlayerPrefs::SetInt(testing::kShelfZoneBought, 1);
  LoadQuests();
  EXPECT_EQ(Level(), 1) << "the purchase will not come again";
  StepSeconds(1.5);
  EXPECT_TRUE(StepNamed("Serve").active);
}

TEST_F(Quests, TwoEventsInOneFrameAdvanceTheSequenceOnce) {
  PlayerPrefs::SetInt("QuestLevel", 1);
  PlayerPrefs::SetFloat("TargetValue", 9);
  LoadQuests();
  // The first sale brings the count to 10 and completes the quest; the second arrives in the same
  // frame, before the next step is active. It must neither advance the level again nor count
  // towards the next quest.
  Sell(2);
  EXPECT_EQ(Level(), 2);
  StepSeconds(2);
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(StepNamed("Earn").active);
}

TEST_F(Quests, ASkippedQuestsStepNeverFiresAfterwards) {
  PlayerPrefs::SetInt("QuestLevel", 1);
  PlayerPrefs::SetFloat("TargetValue", 9);
  LoadQuests();
  // The count stands at 9, so a step still listening after the skip would complete on the next
  // sale and move the level to 3.
  PressRight();
  EXPECT_EQ(Level(), 2);
  Sell();
  EXPECT_EQ(Level(), 2) << "the skipped step stopped listening with the skip";
  StepSeconds(2);
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(StepNamed("Earn").active);
  EXPECT_FALSE(StepNamed("Serve").active);
}

// A skipped purchase has to be carried out, since later quests may rely on the zone. That purchase
// raises the very event the quest waits for, so the level must still be 2 and not 3 two seconds
// later.
TEST_F(Quests, SkippingAPurchaseQuestBuysItsZone) {
  json records = FourQuests();
  std::swap(records[0], records[1]);  // the shelf's purchase second: the first quest's skip buys nothing
  PlayerPrefs::SetInt("QuestLevel", 1);
  LoadQuests(records);
  ASSERT_EQ(Info(), "Buy the shelf");
  PressRight();
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(shelfZone().Unlocked());
  StepSeconds(2);
  EXPECT_EQ(Level(), 2) << "the purchase does not complete the skipped quest again";
}

TEST_F(Quests, QuickSkipsStillRunEveryQuestsActions) {
  LoadQuests();
  // The second press comes while the first completion is still animating. The level is 2 at the
  // end, and the flags show that the end actions of the first two quests and the start actions of
  // the second and third all ran, though the second quest was never on screen.
  PressRight();
  PressRight();  // within the first completion's tick
  StepSeconds(2);
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(Shown("Flags/End0"));
  EXPECT_TRUE(Shown("Flags/Start1"));
  EXPECT_TRUE(Shown("Flags/End1"));
  EXPECT_TRUE(Shown("Flags/Start2"));
  EXPECT_EQ(Info(), "Earn money");
  EXPECT_TRUE(StepNamed("Earn").active);
  // The step of the quest that was passed over must not be activated late by the first
  // completion's timeline.
  EXPECT_FALSE(StepNamed("Serve").active);
  EXPECT_TRUE(PlayerCanMove()) << "the skipped fly-to has let go";
}

TEST_F(Quests, ALevelPastTheSequenceIsFreePlayAndANegativeOneStartsAtTheFirstQuest) {
  // Any level beyond the four records means free play. The saved 40 is kept, a skip does not move
  // it, and the unlock areas of all records are opened, as those quests count as done.
  PlayerPrefs::SetInt("QuestLevel", 40);
  LoadQuests();
  EXPECT_FALSE(Shown("HUD/Mission")) << "free play shows no quest";
  EXPECT_TRUE(Shown("Flags/Unlock1"));
  EXPECT_TRUE(Shown("Flags/Unlock3"));
  for (const char* step : {"UnlockShelf", "Serve", "Earn"}) EXPECT_FALSE(StepNamed(step).active) << step;
  PressRight();
  EXPECT_EQ(Level(), 40);
  EXPECT_TRUE(quests().QuestState()["freePlay"].get<bool>());

  // A negative level is treated as 0 and written back, so the save is sound again after loading.
  PlayerPrefs::SetInt("QuestLevel", -5);
  RestartQuests();
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(Info(), "Buy the shelf");
  EXPECT_TRUE(Shown("HUD/Mission"));
  EXPECT_TRUE(StepNamed("UnlockShelf").active);
}

TEST_F(Quests, CompletingTheLastRecordEntersFreePlay) {
  json records = FourQuests();
  // The higher index goes first. Erasing 2 first would move record 3 down, and the second erase
  // would then be out of range.
  records.erase(3);
  records.erase(2);
  PlayerPrefs::SetInt("QuestLevel", 1);
  PlayerPrefs::SetFloat("TargetValue", 9);
  LoadQuests(records);
  Sell();
  StepSeconds(2);
  // Two records remain, at levels 0 and 1, so level 2 equals their number and is already past the
  // end.
  EXPECT_EQ(Level(), 2);
  EXPECT_FALSE(Shown("HUD/Mission"));
  EXPECT_FALSE(StepNamed("Serve").active);
}

TEST_F(Quests, ThePointerRidesOnThePlayerAndTurnsToItsGoal) {
  json objects = QuestObjects(FourQuests());
  objects.push_back(json::parse(R"({"name":"Arrow","components":[{"type":"VirtualArrow","player":"Player"}],
      "children":[{"name":"Mesh","components":[{"type":"MeshRenderer","mesh":"cone"}]}]})"));
  // The arrow object was added after QuestObjects had patched the records in, so the index used
  // there is not affected.
  Load(testing::QuestSceneJson(objects, options));
  Step();
  auto& arrow = *Obj("Arrow").GetComponent<VirtualArrow>();
  arrow.OpenArrowAt("Store/Stage0/CheckOut");
  // The player stands at the till's x and 8 units short of it in z, so the right direction is
  // plain +z. Three seconds give the pointer time to turn there.
  PlacePlayer({5, 0, -8});
  StepSeconds(3);
  const glm::vec3 at = Obj("Arrow").transform().position();
  // The pointer rides 0.8 above the player, a height that enters the distance checked at the end.
  EXPECT_NEAR(at.y, 0.8f, 1e-3);
  const glm::vec3 forward = Obj("Arrow").transform().forward();
  EXPECT_GT(forward.z, 0.99f) << "the till is straight ahead along +z";
  auto opacity = [&] {
    json d;
    arrow.Describe(d);
    return d["arrow"]["opacity"].get<float>();
  };
  EXPECT_FLOAT_EQ(opacity(), 1) << "far away it stays fully shown";
  // From 1.5 away on the floor and 0.8 up, the distance is sqrt(2.25 + 0.64) = 1.7, so the
  // expected opacity is (1.7 - 1) * 0.5 = 0.35.
  PlacePlayer({5, 0, -1.5f});
  Step();
  EXPECT_NEAR(opacity(), (std::sqrt(1.5f * 1.5f + 0.64f) - 1) * 0.5f, 0.02f);
}

}  // namespace
}  // namespace grocer
