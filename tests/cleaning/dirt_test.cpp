// Dirt spots and the mop: how levels move with each write, which spot collects the dirt of
// shopping, what a damaged save turns into, and the mop stand's one toggle per visit.
#include "cleaning/dirt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cleaning/dirt_controller.h"
#include "cleaning/dirt_level.h"
#include "cleaning/mop_area.h"
#include "customers/popularity_control.h"
#include "platform/paint/paintable_mask.h"
#include "platform/render/particle_system.h"
#include "player/player_trigger.h"
#include "support/cleaning_scene.h"
#include "support/engine_fixture.h"

namespace grocer::testing {
namespace {

// ----- The arithmetic of one level -----

struct RestoreCase {
  const char* name;
  float saved;
  float restored;
  bool damaged;
};

class RestoredDirtLevelTest : public ::testing::TestWithParam<RestoreCase> {};

// The flag is passed by reference and starts false, so a sound level also shows that nothing sets
// it by mistake.
TEST_P(RestoredDirtLevelTest, DamagedLevelsAreBroughtBackIntoRange) {
  bool damaged = false;
  EXPECT_FLOAT_EQ(RestoredDirtLevel(GetParam().saved, damaged), GetParam().restored);
  EXPECT_EQ(damaged, GetParam().damaged);
}

// Not-a-number needs its own case because its comparisons with 0 and 1 are both false, so clamping
// by comparison would let it through. It reads as clean, while infinity is simply above the range
// and becomes 1.
INSTANTIATE_TEST_SUITE_P(Levels, RestoredDirtLevelTest,
                         ::testing::Values(RestoreCase{"Clean", 0, 0, false}, RestoreCase{"Half", 0.5f, 0.5f, false},
                                           RestoreCase{"Full", 1, 1, false}, RestoreCase{"AboveFull", 7, 1, true},
                                           RestoreCase{"Negative", -0.3f, 0, true},
                                           RestoreCase{"NotANumber", std::nanf(""), 0, true},
                                           RestoreCase{"Infinite", INFINITY, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- Spots in a store -----

class DirtTest : public EngineTest {
 protected:
  // Spots A and B in the store, C in a stage not bought yet; the mop stand; the shopkeeper.
  void LoadSpots(int selected = 0) {
    // The order of the controller's list matters: a spot's place in it is the number in its save
    // key, giving DirtA0, DirtB1 and DirtC2. The selected index is only the scene's starting
    // value, and a saved selection replaces it.
    Load(std::string(R"({"objects":[
      {"name":"Managers","children":[{"name":"Popularity","components":[{"type":"PopularityControl"}]},)") +
         DirtControllerJson(R"("Store/Stage0/DirtA","Store/Stage0/DirtB","Store/Stage1/DirtC")", selected) + R"(]},
      {"name":"Store","children":[
        {"name":"Stage0","children":[)" + DirtSpotJson("Store/Stage0", "DirtA", 3, 0) + "," + DirtSpotJson("Store/Stage0", "DirtB", -3, 0) + "," +
         MopStandJson("Store/Stage0", 0, 4) + R"(]},
        {"name":"Stage1","active":false,"children":[)" + DirtSpotJson("Store/Stage1", "DirtC", 0, -8) + R"(]}]},
      {"name":"Player","tag":"Player","position":[0,0,-4],
       "components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
         {"type":"PlayerTrigger","playerMop":"Player/Mop"},{"type":"Animator"}],
       "children":[)" + kPlayerMopJson + R"(]}]})");
    // One frame lets the components start and read their saved levels, so a test has to write its
    // preferences before calling LoadSpots.
    Step();
  }
  DirtController& controller() { return *DirtController::Instance(); }
  Dirt& spot(const char* name) {
    const std::string stage = std::string(name) == "DirtC" ? "Stage1" : "Stage0";
    return *Obj("Store/" + stage + "/" + name).GetComponent<Dirt>();
  }
  // Builds the save key from name and index, for example DirtB, 1 and DirtyValue. It reads what
  // was stored rather than what the spot holds in memory.
  float Level(const char* name, int index) { return PlayerPrefs::GetFloat(std::string(name) + std::to_string(index) + "DirtyValue"); }
  PlayerTrigger& player() { return *Obj("Player").GetComponent<PlayerTrigger>(); }
  MopArea& stand() { return *Obj("Store/Stage0/MopStand").GetComponent<MopArea>(); }
  float Popularity() { return PopularityControl::Instance()->PopularityValue(); }
  // Walks the mop's head over spot A row by row, a frame per step.
  void MopSpotA() {
    for (float z = -1.0f; z <= 1.01f; z += 0.25f)
      for (float x = 1.8f; x <= 4.21f; x += 0.2f) {
        Obj("Player").transform().SetPosition({x, 0, z - 0.6f});
        Step();
      }
  }
  // The stand is at z = 4 and needs more than 0.8 s of standing; 1.2 s is enough. Walking off
  // afterwards ends the visit, so the stand doesn't count the player as still there.
  void TakeMop() {
    Obj("Player").transform().SetPosition({0, 0, 4});
    StepSeconds(1.2);
    Obj("Player").transform().SetPosition({0, 0, -4});
    Step(2);
  }
};

// A write decides by the level stored before it: a table of levels and writes.
struct WriteCase {
  const char* name;
  float start;                 ///< stored level of spot B before the writes
  std::vector<float> adds;     ///< AddTransparent amounts, in order
  float stored;                ///< B's level after them
  bool cleanable;
};

// DirtTest is already a full fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base class.
class DirtWriteTest : public DirtTest, public ::testing::WithParamInterface<WriteCase> {};

// From 0.45 the first write finds a level below half and stores 0.5, still not cleanable. The
// second finds 0.5 and turns the spot cleanable while storing 0.55. The paint mask is active just
// when the spot can be cleaned.
TEST_P(DirtWriteTest, ALevelBecomesCleanableOnTheWriteAfterItReachesHalf) {
  PlayerPrefs::SetFloat("DirtB1DirtyValue", GetParam().start);
  LoadSpots();
  Dirt& b = spot("DirtB");
  for (float add : GetParam().adds) b.AddTransparent(add);
  EXPECT_NEAR(b.NormalizeDirtyValue(), GetParam().stored, 1e-5f);
  EXPECT_EQ(b.cleanable, GetParam().cleanable);
  EXPECT_EQ(b.Mask()->IsActive(), GetParam().cleanable);
}

// The pairs differ by one write to pin the turning point: ten items from clean stop at half, and
// the eleventh tips it. Three writes from 0.95 would add up to 1.1 and are held at 1.
INSTANTIATE_TEST_SUITE_P(
    Writes, DirtWriteTest,
    ::testing::Values(WriteCase{"JustBelowHalfPlusOneItemIsNotYetCleanable", 0.45f, {0.05f}, 0.5f, false},
                      WriteCase{"TheNextItemMakesItCleanable", 0.45f, {0.05f, 0.05f}, 0.55f, true},
                      WriteCase{"FullStaysFull", 1, {0.05f}, 1, true},
                      WriteCase{"NeverAboveFull", 0.95f, {0.05f, 0.05f, 0.05f}, 1, true},
                      WriteCase{"TenItemsFromCleanReachHalf", 0, std::vector<float>(10, 0.05f), 0.5f, false},
                      WriteCase{"ElevenItemsMakeItCleanable", 0, std::vector<float>(11, 0.05f), 0.55f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing has called UnlockDirt, so SetDirt has to leave the stored level untouched.
TEST_F(DirtTest, WithTheFeatureOffShoppingLeavesTheFloorAlone) {
  LoadSpots();
  controller().SetDirt();
  EXPECT_FLOAT_EQ(Level("DirtA", 0), 0);
  EXPECT_FALSE(spot("DirtA").cleanable);
}

// Unlocking fills A to 1 at once, so A can be mopped without any shopping first. A filled spot no
// longer collects, which is why the selection moves to B and is saved.
TEST_F(DirtTest, UnlockingMakesTheFirstSpotMoppableAndHandsCollectingOn) {
  LoadSpots();
  controller().UnlockDirt();
  EXPECT_EQ(PlayerPrefs::GetInt(kUnlockDirtKey), 1);
  EXPECT_FLOAT_EQ(Level("DirtA", 0), 1);
  EXPECT_TRUE(spot("DirtA").cleanable);
  // C is in a stage not bought yet, so B is the only clean spot left.
  EXPECT_EQ(controller().Select(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedArea"), 1);
}

// A is full and C is locked, so there is nothing to hand over to and B stays selected. Forty
// writes of 0.05 would make 2, but the level stops at 1.
TEST_F(DirtTest, WithNoCleanSpotLeftTheSelectedOneDarkensToFullAndALockedStageNeverGathersDirt) {
  LoadSpots();
  controller().UnlockDirt();
  for (int i = 0; i < 40; ++i) controller().SetDirt();
  EXPECT_EQ(controller().Select(), 1);
  EXPECT_FLOAT_EQ(Level("DirtB", 1), 1);
  EXPECT_TRUE(spot("DirtB").cleanable);
  EXPECT_FLOAT_EQ(Level("DirtC", 2), 0);
}

// The saved selection points at C, whose stage is inactive. The move comes before the write, so C
// gets none of this dirt. Either A or B may be picked, so the test checks that their sum is one
// write of 0.05.
TEST_F(DirtTest, ASelectionLeftOnALockedStageMovesOnBeforeItDirtiesAnything) {
  PlayerPrefs::SetInt(kUnlockDirtKey, 1);
  PlayerPrefs::SetInt("SelectedArea", 2);
  LoadSpots(/*selected=*/2);
  controller().SetDirt();
  EXPECT_FLOAT_EQ(Level("DirtC", 2), 0);
  EXPECT_NE(controller().Select(), 2);
  EXPECT_NEAR(Level("DirtA", 0) + Level("DirtB", 1), 0.05f, 1e-6f);
}

// At 0.35 A is too dirty to be picked, while B at 0.25 still qualifies. The search runs 20 times
// so that a choice varying between calls would show itself.
TEST_F(DirtTest, OnlySpotsBelowThreeTenthsAreChosenToCollect) {
  PlayerPrefs::SetFloat("DirtA0DirtyValue", 0.35f);
  PlayerPrefs::SetFloat("DirtB1DirtyValue", 0.25f);
  LoadSpots();
  for (int i = 0; i < 20; ++i) {
    controller().FindClean();
    ASSERT_TRUE(controller().targetDirt);
    EXPECT_EQ(controller().targetDirt.Get(), &spot("DirtB"));
  }
}

// Four writes leave B at 0.2, and the first one after the restart makes it 0.25. The scene is
// loaded again with selection 0, so the 1 read back can only come from the save.
TEST_F(DirtTest, ARestartKeepsLevelsAndTheSpotCollecting) {
  LoadSpots();
  controller().UnlockDirt();
  for (int i = 0; i < 4; ++i) controller().SetDirt();
  Engine::Instance().Reset();
  LoadSpots();
  EXPECT_TRUE(spot("DirtA").cleanable);
  EXPECT_EQ(controller().Select(), 1);
  controller().SetDirt();
  EXPECT_NEAR(Level("DirtB", 1), 0.25f, 1e-5f);
}

// -0.4 is raised to 0 and 7 is lowered to 1, and the repaired levels are stored again. Cleanable
// follows the repaired level, so A is not and B is.
TEST_F(DirtTest, DamagedSavedLevelsAreRepairedWithOneLogLineEach) {
  PlayerPrefs::SetFloat("DirtA0DirtyValue", -0.4f);
  PlayerPrefs::SetFloat("DirtB1DirtyValue", 7);
  LoadSpots();
  EXPECT_FLOAT_EQ(Level("DirtA", 0), 0);
  EXPECT_FALSE(spot("DirtA").cleanable);
  EXPECT_FLOAT_EQ(Level("DirtB", 1), 1);
  EXPECT_TRUE(spot("DirtB").cleanable);
  int lines = 0;
  // Adds one for each matching line, since the comparison yields 0 or 1.
  for (const LogLine& line : Log::Lines()) lines += line.text.find("is outside 0..1") != std::string::npos;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(Log::Contains("DirtA0DirtyValue"));
}

TEST_F(DirtTest, ANotANumberLevelReadsAsClean) {
  PlayerPrefs::SetFloat("DirtA0DirtyValue", std::nanf(""));
  LoadSpots();
  EXPECT_FLOAT_EQ(spot("DirtA").NormalizeDirtyValue(), 0);
  EXPECT_FALSE(spot("DirtA").cleanable);
}

// The stand waits for between 0.8 and 1.2 s of standing, then toggles once. Staying longer does
// nothing; only leaving and coming back arms it again, and the second visit returns the mop.
TEST_F(DirtTest, TheMopStandTogglesOncePerVisit) {
  LoadSpots();
  int taken = 0, returned = 0;
  stand().takeMop.Add([&] { ++taken; });
  stand().breakMop.Add([&] { ++returned; });
  Obj("Player").transform().SetPosition({0, 0, 4});
  StepSeconds(0.8);
  EXPECT_EQ(taken, 0);
  StepSeconds(0.4);
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(player().holdingMop);
  EXPECT_TRUE(Obj("Player/Mop").activeSelf());
  // The mop on the stand and the one in the player's hands are separate objects, so one has to be
  // hidden whenever the other is shown.
  EXPECT_FALSE(Obj("Store/Stage0/MopStand/HangingMop").activeSelf());
  StepSeconds(3);  // staying on does nothing more
  EXPECT_EQ(taken + returned, 1);
  Obj("Player").transform().SetPosition({0, 0, -4});
  // The stand needs frames with the player away to notice that the visit is over; moving there and
  // back within one frame would look like staying.
  Step(2);
  Obj("Player").transform().SetPosition({0, 0, 4});
  StepSeconds(1.2);
  EXPECT_EQ(returned, 1);
  EXPECT_FALSE(player().holdingMop);
  EXPECT_FALSE(Obj("Player/Mop").activeSelf());
  EXPECT_TRUE(Obj("Store/Stage0/MopStand/HangingMop").activeSelf());
}

// Waits 1.5 s, longer than the 1.2 s that is otherwise enough, so a missing mop means a refusal
// and not a slow stand.
TEST_F(DirtTest, ThePlayerCarryingCratesOrBasketsCannotTakeTheMop) {
  LoadSpots();
  player().holdingCrate = true;
  Obj("Player").transform().SetPosition({0, 0, 4});
  StepSeconds(1.5);
  EXPECT_FALSE(player().holdingMop);
}

// Cleaning happens partway through the sweep, and the rest of it passes over a spot that is no
// longer cleanable. That is why the event fires once, popularity rises by one reward, and the mask
// ends with no paint.
TEST_F(DirtTest, MoppingACleanableSpotCleansItOnceAndRaisesPopularity) {
  LoadSpots();
  controller().UnlockDirt();
  int cleaned = 0;
  controller().clean.Add([&] { ++cleaned; });
  // Taken after unlocking, so the difference measured below comes from the cleaning alone.
  const float before = Popularity();
  TakeMop();
  MopSpotA();
  EXPECT_EQ(cleaned, 1);
  EXPECT_FLOAT_EQ(Level("DirtA", 0), 0);
  EXPECT_FALSE(spot("DirtA").cleanable);
  EXPECT_FALSE(spot("DirtA").dirty);
  EXPECT_FLOAT_EQ(spot("DirtA").Mask()->PaintedShare(), 0);
  EXPECT_NEAR(Popularity(), before + Dirt::kCleanPopularity, 1e-4f);
  EXPECT_TRUE(Obj("Store/Stage0/DirtA/Spark").GetComponent<ParticleSystem>()->isPlaying());
  // Before popularity is introduced, the happy effect stays off.
  EXPECT_FALSE(Obj("Store/Stage0/DirtA/Happy").GetComponent<ParticleSystem>()->isPlaying());
}

// The feature is not unlocked here, so A is still at level 0 and its mask is inactive; the same
// sweep that cleans a full spot leaves no mark.
TEST_F(DirtTest, ASpotNotYetCleanableTakesNoPaint) {
  LoadSpots();
  TakeMop();
  MopSpotA();
  EXPECT_FLOAT_EQ(spot("DirtA").Mask()->PaintedShare(), 0);
}

// The eleventh write makes B cleanable and hands collecting back to A, which mopping had returned
// to 0. The twelfth write therefore lands on A as 0.05.
TEST_F(DirtTest, ACleanedSpotCollectsAgainOnceTheOtherIsFull) {
  LoadSpots();
  controller().UnlockDirt();  // A full, B collecting
  TakeMop();
  MopSpotA();                 // A clean again
  for (int i = 0; i < 11; ++i) controller().SetDirt();
  EXPECT_TRUE(spot("DirtB").cleanable);
  EXPECT_EQ(controller().Select(), 0);
  controller().SetDirt();
  EXPECT_NEAR(Level("DirtA", 0), 0.05f, 1e-5f);
}

TEST_F(DirtTest, TheHappyEffectPlaysOnceCleaningIsIntroducedWithPopularity) {
  // Has to be saved before the scene loads, so that popularity already counts as introduced when
  // the spot is cleaned.
  PlayerPrefs::SetInt("PopularityOpen", 1);
  LoadSpots();
  controller().UnlockDirt();
  TakeMop();
  MopSpotA();
  EXPECT_TRUE(Obj("Store/Stage0/DirtA/Happy").GetComponent<ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace grocer::testing
