// The store's growth on a three-stage strip of floor: buying the stage-1 zone switches walls and
// walkable area in that frame and then flies the old pieces out and the new ones in; a launch at
// a saved stage rebuilds the store at once; bad saved stages and the developer key at the last
// stage leave a sound store.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "expansion/new_area_buy.h"
#include "expansion/store_control.h"
#include "platform/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Stage k's floor runs from x = 8k − 4 to 8k + 4; the surface of stage k covers stages 0..k and
// its walls close the strip at x = 8k + 4. Stage 0's temporary pieces stand on its right edge
// (two at the same x, one above the other) and in its middle; stage 1's pieces come in at
// x = 6 (a wall), 8 and 10.
const char* kStrip = R"({
  "templates": {
    "DustPuff": {"name":"DustPuff","components":[
      {"type":"ParticleSystem","looping":false,"duration":0.2,"burstCount":4,"emissionRate":0,"startLifetime":0.3},
      {"type":"PooledEffect"}]}
  },
  "objects": [
    {"name":"Pool","components":[{"type":"ObjectPooler","objectPoolItems":[{"objectName":"Dust","objectPrefab":"DustPuff","poolSize":2}]}]},
    {"name":"Store","components":[{"type":"StoreControl",
        "storeStages":["Store/Stage0","Store/Stage1","Store/Stage2"],
        "navigationSurfaces":["Store/Navigation/Surface0","Store/Navigation/Surface1","Store/Navigation/Surface2"],
        "flyEase":"Linear"}],
     "children":[
      {"name":"Navigation","children":[
        {"name":"Surface0","active":false,"components":[{"type":"NavMeshSurface","collectObjects":"All","bakeOnEnable":false},{"type":"NavMeshUpdate"}],
         "children":[{"name":"Ground","position":[0,-0.1,0],"components":[{"type":"BoxCollider","size":[8,0.2,8],"navigation":"Walkable"}]}]},
        {"name":"Surface1","active":false,"components":[{"type":"NavMeshSurface","collectObjects":"All","bakeOnEnable":false},{"type":"NavMeshUpdate"}],
         "children":[{"name":"Ground","position":[4,-0.1,0],"components":[{"type":"BoxCollider","size":[16,0.2,8],"navigation":"Walkable"}]}]},
        {"name":"Surface2","active":false,"components":[{"type":"NavMeshSurface","collectObjects":"All","bakeOnEnable":false},{"type":"NavMeshUpdate"}],
         "children":[{"name":"Ground","position":[8,-0.1,0],"components":[{"type":"BoxCollider","size":[24,0.2,8],"navigation":"Walkable"}]}]}]},
      {"name":"Walls","children":[
        {"name":"Walls0","active":false,"position":[4.3,0,0],"components":[{"type":"BoxCollider","size":[0.4,2,8],"center":[0,1,0]}]},
        {"name":"Walls1","active":false,"position":[12.3,0,0],"components":[{"type":"BoxCollider","size":[0.4,2,8],"center":[0,1,0]}]},
        {"name":"Walls2","active":false,"position":[20.3,0,0],"components":[{"type":"BoxCollider","size":[0.4,2,8],"center":[0,1,0]}]}]},
      {"name":"Stage0","components":[{"type":"StoreStage","myInvisibleWalls":"Store/Walls/Walls0",
          "visualDisableObj":["Store/Stage0/Middle","Store/Stage0/EdgeHigh","Store/Stage0/EdgeLow"]}],
       "children":[
        {"name":"Middle","position":[-2,0,0]},
        {"name":"EdgeHigh","position":[3.9,1,2]},
        {"name":"EdgeLow","position":[3.9,0,-2]},
        {"name":"StageZone_1","position":[3,0,3],"components":[
          {"type":"BoxCollider","isTrigger":true,"size":[1,1,1]},
          {"type":"NewAreaBuy","triggerType":"NewArea","wantedMoney":100,"newArea":"Store/Stage1","level":1}]}]},
      {"name":"Stage1","active":false,"components":[{"type":"StoreStage","myInvisibleWalls":"Store/Walls/Walls1",
          "comingObject":["Store/Stage1/Shelf","Store/Stage1/Fence","Store/Stage1/Floor"],
          "visualDisableObj":["Store/Stage1/Fence"]}],
       "children":[
        {"name":"Shelf","position":[10,0,0]},
        {"name":"Fence","tag":"Wall","position":[6,0,0],"scale":[1,0.1,1]},
        {"name":"Floor","position":[8,0,0]}]},
      {"name":"Stage2","active":false,"components":[{"type":"StoreStage","myInvisibleWalls":"Store/Walls/Walls2",
          "comingObject":["Store/Stage2/Counter"]}],
       "children":[{"name":"Counter","position":[16,0,0]}]}]},
    {"name":"Walker","position":[-3,0,0],"components":[{"type":"NavMeshAgent","speed":3,"acceleration":30,"radius":0.3}]}
  ]})";

// Shared base for the tests below. Each helper looks its object up by scene path at every call, so
// a check reads the state of that moment and not a copy taken before the last step.
class StoreControlTest : public testing::EngineTest {
 protected:
  // The value -1000 stands for no save at all: the key is then left unset, as on a first run. A
  // given stage is written before the scene loads, because the store picks its opening stage from
  // the save as it starts. The one frame stepped afterwards lets that start-up finish before a
  // test looks.
  void LoadStrip(int savedStage = -1000) {
    if (savedStage != -1000) PlayerPrefs::SetInt("NavmeshLevel", savedStage);
    Load(kStrip);
    Step();
  }
  StoreControl& store() { return *Obj("Store").GetComponent<StoreControl>(); }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  NavMeshSurface* Surface(int i) {
    return Obj("Store/Navigation/Surface" + std::to_string(i)).GetComponent<NavMeshSurface>();
  }
  NavMeshAgent& walker() { return *Obj("Walker").GetComponent<NavMeshAgent>(); }
  glm::vec3 Pos(const std::string& path) { return Obj(path).transform().position(); }
  glm::vec3 Scale(const std::string& path) { return Obj(path).transform().localScale(); }
  // Counts only direct children that carry a particle system, so a puff counts for a piece while
  // it is parented to that piece, whether or not it is still emitting.
  int Dust(const std::string& path) {
    int n = 0;
    for (int i = 0; i < Obj(path).transform().childCount(); ++i)
      n += Obj(path).transform().GetChild(i)->gameObject().GetComponent<ParticleSystem>() ? 1 : 0;
    return n;
  }
  // The one stage whose invisible walls are on (-1 for none, 99 for more than one).
  int ActiveWalls() {
    // Walls 1 alone give -1, 1, 1. Walls 0 and 2 together give 0, 0, 99, and once at 99 the value
    // stays there, so a switch that leaves the old walls on can't pass for a valid stage.
    int on = -1;
    for (int i = 0; i < 3; ++i)
      if (Active("Store/Walls/Walls" + std::to_string(i))) on = on == -1 ? i : 99;
    return on;
  }
  // Completes the purchase directly on the zone, so these tests need neither a player standing in
  // it nor the 100 of money. It runs between frames, which lets a test see what the call alone has
  // changed.
  void Buy() { Obj("Store/Stage0/StageZone_1").GetComponent<NewAreaBuy>()->TransferComplate(0); }
};

TEST_F(StoreControlTest, AFirstRunStartsAtStageZeroWithNothingHidden) {
  LoadStrip();
  // The fallback of -1 differs from stage 0, so a key that was never written fails here instead of
  // reading as the right answer.
  EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel", -1), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("NavmeshLevel"));
  EXPECT_EQ(ActiveWalls(), 0);
  EXPECT_EQ(NavigationWorld::Instance().activeSurface(), Surface(0));
  for (const char* piece : {"Store/Stage0/Middle", "Store/Stage0/EdgeHigh", "Store/Stage0/EdgeLow"})
    EXPECT_TRUE(Active(piece)) << piece;
  EXPECT_FALSE(Active("Store/Stage1"));
  // Stage 1's surface has bakeOnEnable off and is inactive in the scene, so a mesh found here
  // could only come from the store baking ahead of need.
  EXPECT_FALSE(Surface(1)->hasNavMesh()) << "a later stage's surface is baked only when it becomes current";
}

TEST_F(StoreControlTest, BuyingStageOneSwitchesAtOnceThenFliesTheOldPiecesOutAndTheNewOnesIn) {
  LoadStrip();
  // The target lies on stage 0's own floor, six units from the start. At speed 3 the walker covers
  // less than 1.5 units in the half second, so it is still well short of its goal when the mesh is
  // swapped under it.
  walker().SetDestination({3, 0, 0});
  StepSeconds(0.5);
  const glm::vec3 before = Obj("Walker").transform().position();
  ASSERT_GT(before.x, -2.8f) << "the walker is on its way when the stage is bought";

  // No frame is stepped between this call and the teleport check below, so all of these values
  // must be switched inside the call itself and not by a later update.
  Buy();
  // The same frame: walls, surface and the saved stage have switched; nothing has moved yet.
  EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), 1);
  EXPECT_EQ(ActiveWalls(), 1);
  EXPECT_EQ(NavigationWorld::Instance().activeSurface(), Surface(1));
  EXPECT_FALSE(Active("Store/Navigation/Surface0"));
  EXPECT_FALSE(Active("Store/Stage1")) << "the new stage shows only after the old pieces are gone";
  EXPECT_NEAR(glm::distance(Obj("Walker").transform().position(), before), 0, 1e-4f) << "no teleport";

  // The walker goes on along its way on the new mesh, a frame's step at a time.
  glm::vec3 last = Obj("Walker").transform().position();
  float longestStep = 0;
  // Thirty frames are half a second, which the wait for the first flight further down subtracts
  // again. Keep the two in step if this count changes.
  for (int i = 0; i < 30; ++i) {
    Step();
    glm::vec3 now = Obj("Walker").transform().position();
    longestStep = std::max(longestStep, glm::distance(now, last));
    last = now;
  }
  // At speed 3 a normal frame moves 0.05 units, and the limit is 0.075. A jump caused by placing
  // the agent anew on the mesh would exceed it, while small differences in a frame's step do not.
  EXPECT_LT(longestStep, 3.0f / 60 * 1.5f);
  // Half a second at full speed is about 1.5 units, so a gain of 0.5 tells a walker that kept its
  // path from one that stopped when the surface changed.
  EXPECT_GT(last.x, before.x + 0.5f);

  // 1.5 s after the purchase the rightmost old piece rises first; of the two at the same x the
  // lower goes first.
  StepSeconds(1.5 - 0.5 - 2.0 / 60);
  // The clock stands two frames before 1.5 s here: 0.5 s went by in the loop and the wait above
  // left out 2/60 s.
  EXPECT_FLOAT_EQ(Pos("Store/Stage0/EdgeLow").y, 0) << "nothing flies before 1.5 s";
  // Three frames lead from two before the 1.5 s mark to one after it, enough for the first piece
  // to start but not the second.
  Step(3);
  // With the linear ease a piece climbs 10 units in 15 frames, about 0.67 a frame, so a single
  // frame of flight already clears this threshold.
  EXPECT_GT(Pos("Store/Stage0/EdgeLow").y, 0.1f);
  EXPECT_FLOAT_EQ(Pos("Store/Stage0/EdgeHigh").y, 1);
  EXPECT_FLOAT_EQ(Pos("Store/Stage0/Middle").y, 0);
  // Three more frames bring in the second piece only. The middle one must still be on the ground,
  // which shows that the pieces start one after another and not together.
  StepSeconds(0.05);
  EXPECT_GT(Pos("Store/Stage0/EdgeHigh").y, 1.1f);
  EXPECT_FLOAT_EQ(Pos("Store/Stage0/Middle").y, 0);

  // Each rises 10 over 0.25 s and shrinks over 0.125 s, then is hidden. Once the last has
  // started and the new pieces are lifted (a frame each), the new stage shows and its pieces
  // drop in from 10 above, leftmost first.
  int frames = 0;
  while (!Active("Store/Stage1") && frames++ < 60) Step();
  // The loop above gives up after 60 frames, so a stage that never appears fails at this point
  // instead of hanging the test.
  ASSERT_TRUE(Active("Store/Stage1"));
  // The expected 0.1 s is six frames, counted from the check before the loop. The tolerance of two
  // frames accepts four to eight, which leaves room for rounding in the timers.
  EXPECT_NEAR(frames / 60.0, 0.05 + 3.0 / 60, 2.0 / 60) << "shown after the last old piece started and three lifts";
  Step(2);
  EXPECT_LT(Pos("Store/Stage1/Fence").y, 10) << "the leftmost piece drops first";
  EXPECT_NEAR(Pos("Store/Stage1/Shelf").y, 10, 1e-3f) << "the rightmost waits its turn above";
  // A waiting piece is held at zero scale as well as 10 units up, so it stays unseen until its own
  // drop begins even though its stage is already active.
  EXPECT_NEAR(glm::length(Scale("Store/Stage1/Shelf")), 0, 1e-4f);
  // The last old piece was in flight before the new stage showed, so half a second more is ample
  // for its 0.25 s rise and the hiding that follows.
  StepSeconds(0.5);
  for (const char* piece : {"Store/Stage0/Middle", "Store/Stage0/EdgeHigh", "Store/Stage0/EdgeLow"})
    EXPECT_FALSE(Active(piece)) << piece;

  StepSeconds(1);
  EXPECT_NEAR(glm::distance(Pos("Store/Stage1/Shelf"), glm::vec3(10, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(Pos("Store/Stage1/Floor"), glm::vec3(8, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(Scale("Store/Stage1/Shelf"), glm::vec3(1)), 0, 1e-4f);
  // The pieces grow from zero back to the scale set in the scene, not to 1. The fence has a height
  // of 0.1 there, so a store that assumed unit scale would fail on this piece alone.
  EXPECT_NEAR(glm::distance(Scale("Store/Stage1/Fence"), glm::vec3(1, 0.1f, 1)), 0, 1e-4f) << "a Wall lands flat";
  // Three pieces each hold a puff of their own at the same moment, while the pool is set up with
  // two. The landing therefore also depends on a further puff being supplied when the pool runs
  // out.
  for (const char* piece : {"Store/Stage1/Shelf", "Store/Stage1/Fence", "Store/Stage1/Floor"})
    EXPECT_EQ(Dust(piece), 1) << piece << " lands with one dust puff";

  // The new floor is walkable.
  ASSERT_TRUE(walker().SetDestination({10, 0, 1}));
  StepSeconds(5);
  EXPECT_LT(glm::distance(Obj("Walker").transform().position(), glm::vec3(10, 0, 1)), 0.3f);
}

TEST_F(StoreControlTest, ALaunchAtStageTwoRebuildsTheStoreWithoutAnimation) {
  LoadStrip(2);
  // The fence is both a piece that comes in with stage 1 and one that goes when stage 2 opens. A
  // rebuild has to apply the stages in order, or the fence would be left standing.
  for (const char* piece : {"Store/Stage0/Middle", "Store/Stage0/EdgeHigh", "Store/Stage0/EdgeLow", "Store/Stage1/Fence"})
    EXPECT_FALSE(Active(piece)) << piece << " went when the stage after it opened";
  EXPECT_TRUE(Active("Store/Stage1/Shelf"));
  EXPECT_TRUE(Active("Store/Stage2/Counter"));
  EXPECT_EQ(ActiveWalls(), 2);
  EXPECT_EQ(NavigationWorld::Instance().activeSurface(), Surface(2));
  EXPECT_FALSE(Active("Store/Stage0/StageZone_1")) << "the zone of an open stage stands as bought";
  // A purchase waits 1.5 s before anything flies, so checking at once would miss an animation that
  // had been wrongly queued. Three seconds give it time to start and show itself through position,
  // scale or dust.
  StepSeconds(3);
  EXPECT_NEAR(glm::distance(Pos("Store/Stage2/Counter"), glm::vec3(16, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(Scale("Store/Stage2/Counter"), glm::vec3(1)), 0, 1e-5f);
  EXPECT_EQ(Dust("Store/Stage2/Counter"), 0);
  EXPECT_FALSE(Log::Contains("is not one of the stages"));
}

// One saved value and the stage it must open at. The name becomes the ending of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct BadStage {
  const char* name;
  int saved;
  int opensAt;
};

// The parameter comes in through WithParamInterface because the fixture already derives from the
// test base class. TestWithParam would bring in that base a second time.
class StoreControlBadSave : public StoreControlTest, public ::testing::WithParamInterface<BadStage> {};

TEST_P(StoreControlBadSave, ClampsToAStageSaysSoOnceAndKeepsTheSave) {
  for (int run = 0; run < 2; ++run) {
    // Log and engine are emptied for each run, so the second stands for a new launch and has to
    // report the bad stage again, exactly once.
    Log::Clear();
    Engine::Instance().Reset();
    LoadStrip(GetParam().saved);
    EXPECT_EQ(store().AreaLevel(), GetParam().opensAt) << "run " << run;
    EXPECT_EQ(ActiveWalls(), GetParam().opensAt) << "run " << run;
    EXPECT_EQ(NavigationWorld::Instance().activeSurface(), Surface(GetParam().opensAt)) << "run " << run;
    EXPECT_EQ(Active("Store/Stage2"), GetParam().opensAt == 2);
    int lines = 0;
    // Counts lines by the key's name and not by the full message, so rewording the message does
    // not break the test, but a second line about the same key does.
    for (const auto& line : Log::Lines()) lines += line.text.find("NavmeshLevel") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << "run " << run;
    EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), GetParam().saved) << "the save is left as it was";
    StepSeconds(2.5);
    EXPECT_EQ(Dust("Store/Stage2/Counter"), 0) << "no animation at launch";
  }
}

// The two extreme values catch arithmetic done before clamping, since adding to the largest int or
// subtracting from the smallest overflows. The smallest is written as a subtraction because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(SavedStages, StoreControlBadSave,
                         ::testing::Values(BadStage{"Negative", -3, 0}, BadStage{"OnePastTheLast", 3, 2},
                                           BadStage{"FarPastTheLast", 2147483647, 2},
                                           BadStage{"MostNegative", -2147483647 - 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreControlTest, TheDeveloperKeyAdvancesUntilTheLastStageAndThenOnlySaysSo) {
  LoadStrip();
  // A tap is only noted here. The store reacts to it in the next frame, so each tap needs a step
  // before its result can be checked.
  Input::TapKey(Key::O);
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), 1);
  EXPECT_FALSE(Active("Store/Stage0/StageZone_1")) << "the zone of a stage opened by the key is not left for sale";
  Step();
  // This second tap comes two frames after the first advance, long before the 1.5 s wait is over,
  // so a stage change must also work while the previous one is still pending.
  Input::TapKey(Key::O);
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), 2);
  EXPECT_EQ(ActiveWalls(), 2);
  // Both advances play out before the log is cleared, so the single line expected at the end can
  // come only from the last tap.
  StepSeconds(3);
  Log::Clear();
  Input::TapKey(Key::O);
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), 2);
  EXPECT_EQ(ActiveWalls(), 2);
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("last stage"));
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

TEST_F(StoreControlTest, AStageWithoutItsSurfaceIsRefusedAtLoad) {
  try {
    Load(R"({"objects":[{"name":"Store","components":[{"type":"StoreControl",
        "storeStages":["Store/Stage0","Store/Stage1"],"navigationSurfaces":["Store/Surface0"]}],
      "children":[{"name":"Surface0","components":[{"type":"NavMeshSurface","bakeOnEnable":false}]},
        {"name":"Stage0","components":[{"type":"StoreStage"}]},{"name":"Stage1","components":[{"type":"StoreStage"}]}]}]})");
    // Without this line a load that throws nothing would end the test as a pass. An exception of
    // another type is not caught here and fails the test too.
    FAIL() << "a stage without a surface loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Store"), std::string::npos) << e.what();
    // Both counts must be in the message, next to the scene and object names checked above, so
    // that whoever edits the scene can tell which list is short.
    EXPECT_NE(std::string(e.what()).find("2 storeStages but 1 navigationSurfaces"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace grocer
