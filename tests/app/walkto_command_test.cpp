// `walkto` in a script: the player, steered only through the joystick, walks round a wall to a
// zone and the command reports it; a way shut by something the walkable area does not know of
// ends with a timeout report after 30 seconds; bad paths are errors naming the object.
#include <gtest/gtest.h>

#include "app/script_commands.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/navigation/walk_steering.h"
#include "platform/physics/character_controller.h"
#include "platform/scene_loader.h"
#include "support/app_runner.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Moves its controller the way the shopkeeper does: camera-relative joystick, then gravity.
class StickWalker : public Component {
 public:
  float speed = 5;  ///< world units per second
  void Update() override {
    auto* cc = GetComponent<CharacterController>();
    glm::vec2 stick = Input::HasStickOverride() ? Input::StickOverride() : glm::vec2(0);
    if (glm::dot(stick, stick) > 1e-10f) {
      glm::vec3 d = glm::normalize(WorldDirectionFromStick(stick, ViewYawDegrees()));
      cc->Move(d * speed * Time::deltaTime);
    }
    cc->Move(glm::vec3(0, -9.81f * Time::deltaTime, 0));
  }
};

}  // namespace
}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(StickWalker, t) { t.Field("speed", &StickWalker::speed); }

namespace grocer {
namespace {

std::string Store(const std::string& camera, const std::string& extra = "") {
  return R"({"objects":[
    {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]},
      {"name":"Wall","position":[0,1,-2],"components":[{"type":"BoxCollider","size":[1,2,16]}]}
    ]},)" + camera + extra + R"(
    {"name":"Till","position":[5,0.5,0],"components":[{"type":"BoxCollider","isTrigger":true,"size":[1.5,1,1.5]}]},
    {"name":"Player","tag":"Player","position":[-5,0,0],"components":[
      {"type":"CharacterController","center":[0,1,0]},{"type":"StickWalker"}]}
  ]})";
}

class WalktoCommand : public testing::EngineTest {
 protected:
  std::vector<std::string> reports;
  std::string error;
  // Runs the command as the script runner does: once before each frame until it is done.
  int Run(const std::string& path, int maxFrames = 5000) {
    const ScriptCommandFn* fn = ScriptCommands::Find("walkto");
    EXPECT_NE(fn, nullptr);
    ScriptCommandContext ctx;
    ctx.words = {path};
    ctx.error = &error;
    ctx.report = [this](const std::string& line) { reports.push_back(line); };
    for (int frame = 0; frame < maxFrames; ++frame) {
      ctx.framesRun = frame;
      if ((*fn)(ctx)) return frame;
      Step();
      glm::vec3 p = Obj("Player").transform().position();
      EXPECT_FALSE(p.x > -0.9f && p.x < 0.9f && p.z < 5.9f) << "through the wall at " << p.x << ", " << p.z;
    }
    return maxFrames;
  }
};

TEST_F(WalktoCommand, WalksRoundTheWallToTheZoneWhicheverWayTheCameraLooks) {
  const char* cameras[] = {
      "",  // no camera: the view's yaw is 0
      R"({"name":"Main Camera","tag":"MainCamera","position":[0,10,-10],"rotation":[45,90,0],"components":[{"type":"Camera"}]},)",
  };
  for (const char* camera : cameras) {
    SCOPED_TRACE(camera);
    Engine::Instance().Reset();
    reports.clear();
    Load(Store(camera));
    Step();
    int frames = Run("Till");
    EXPECT_EQ(error, "");
    EXPECT_EQ(reports, (std::vector<std::string>{"walkto Till: reached"}));
    EXPECT_LT(frames, 60 * 10);
    glm::vec3 p = Obj("Player").transform().position();
    EXPECT_NEAR(p.x, 5, 0.4f);
    EXPECT_NEAR(p.z, 0, 0.4f);
    EXPECT_FALSE(Input::HasStickOverride());
  }
}

TEST_F(WalktoCommand, AWayShutByAnUnbakedBoxTimesOut) {
  // A crate pile the surface never saw closes the gap in the wall.
  Load(Store("", R"({"name":"Pile","position":[0,1,8],"components":[{"type":"BoxCollider","size":[1,2,4]}]},)"));
  Step();
  int frames = Run("Till");
  EXPECT_EQ(error, "");
  EXPECT_EQ(reports, (std::vector<std::string>{"walkto Till: timed out"}));
  EXPECT_EQ(frames, 30 * 60);
  EXPECT_FALSE(Input::HasStickOverride());
}

TEST_F(WalktoCommand, BadPathsAreErrors) {
  Load(Store(""));
  Run("Nowhere");
  EXPECT_EQ(error, "walkto Nowhere: no such object");
  error.clear();
  Obj("Player").tag = "Untagged";
  Run("Till");
  EXPECT_EQ(error, "walkto Till: no object tagged \"Player\"");
}

// Objects made at run time share their template's name: "#N" picks one, the path is looked up
// when the line starts, and the walk follows that object until it is reached or gone.
class WalktoMadeObjects : public WalktoCommand {
 protected:
  void SetUp() override {
    WalktoCommand::SetUp();
    Load(R"({"templates":{"Basket":{"name":"Basket","components":[{"type":"BoxCollider","isTrigger":true}]}},)" +
         Store("").substr(1));
    Step();
    for (glm::vec3 at : {glm::vec3(5, 0.5f, 4), glm::vec3(5, 0.5f, -4), glm::vec3(-5, 0.5f, 5)})
      baskets.push_back(Make(at));
    Step();
  }
  GameObject* Make(glm::vec3 at) {
    GameObject& made = SceneLoader::Instantiate(scene(), scene().GetTemplate("Basket"), nullptr);
    made.transform().SetPosition(at);
    return &made;
  }
  // Runs walkto, with `during` called before each frame.
  int RunWith(const std::string& path, const std::function<void(int)>& during) {
    const ScriptCommandFn* fn = ScriptCommands::Find("walkto");
    ScriptCommandContext ctx;
    ctx.words = {path};
    ctx.error = &error;
    ctx.report = [this](const std::string& line) { reports.push_back(line); };
    for (int frame = 0; frame < 5000; ++frame) {
      ctx.framesRun = frame;
      if ((*fn)(ctx)) return frame;
      during(frame);
      Step();
    }
    return 5000;
  }
  float DistanceTo(const GameObject& o) {
    glm::vec3 d = Obj("Player").transform().position() - o.transform().position();
    return glm::length(glm::vec2(d.x, d.z));
  }
  std::vector<GameObject*> baskets;
};

TEST_F(WalktoMadeObjects, AnIndexPicksOneOfTheObjectsNamedAlike) {
  for (int which : {1, 0}) {
    reports.clear();
    Run("Basket#" + std::to_string(which));
    EXPECT_EQ(error, "");
    EXPECT_EQ(reports, (std::vector<std::string>{"walkto Basket#" + std::to_string(which) + ": reached"}));
    EXPECT_LT(DistanceTo(*baskets[static_cast<size_t>(which)]), 0.5f) << which;
  }
  Run("Basket#3");
  EXPECT_EQ(error, "walkto Basket#3: no such object");
}

TEST_F(WalktoMadeObjects, TheWalkFollowsTheObjectFoundWhenTheLineStarted) {
  GameObject* second = baskets[1];
  RunWith("Basket#1", [&](int frame) {
    if (frame == 10) scene().Destroy(*baskets[0]);  // "Basket#1" would now name the third
    if (frame > 10 && frame % 30 == 0)
      second->transform().SetPosition(second->transform().position() + glm::vec3(0, 0, 0.3f));
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(reports, (std::vector<std::string>{"walkto Basket#1: reached"}));
  EXPECT_LT(DistanceTo(*second), 0.5f) << "it went after the basket that moved";
}

TEST_F(WalktoMadeObjects, AnObjectGoneMidWalkEndsTheWalk) {
  int frames = RunWith("Basket#2", [&](int frame) {
    if (frame == 20) scene().Destroy(*baskets[2]);
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(reports, (std::vector<std::string>{"walkto Basket#2: gone"}));
  EXPECT_LE(frames, 22);
  EXPECT_FALSE(Input::HasStickOverride());
}

TEST_F(WalktoCommand, HeadlessScriptWalksThereAndGoesOn) {
  testing::TempDir dir("walkto");
  std::string scene = dir.File("store.json", Store(""));
  std::string script = dir.File("walk.txt", "walkto Till\nframes 2\nwalkto Nowhere\n");
  testing::AppRun run = testing::RunGame({"--headless", "--scene", scene, "--script", script, "--save-dir", dir.str()});
  EXPECT_NE(run.out.find("walkto Till: reached"), std::string::npos) << run.out << run.err;
  EXPECT_NE(run.code, 0);  // the unknown object on line 3 stops the run
  EXPECT_NE((run.out + run.err).find("walk.txt:3"), std::string::npos) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find("walkto Nowhere: no such object"), std::string::npos);
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

// In the real store: the stray baskets made at run time all bear their template's name, and a
// script walks to the second of them and picks it up. The store is the grown one: the first shop
// lies in view from wall to wall, and baskets turn up only out of the player's sight.
TEST(WalktoInTheStore, AScriptWalksToTheSecondStrayBasketAndPicksItUp) {
  testing::TempDir dir("walkto-basket");
  std::string script = dir.File("walk.txt", "wait 40\nwalkto StrayBasket#1\nframes 30\n");
  testing::AppRun run = testing::RunGame({"--headless", "--script", script, "--save-dir", dir.str(), "--seed", "7",
                                          "--dump-state", "--set-int", testing::kGuidedQuestsDone, "--set-int",
                                          "RandomBascet=1", "--set-int", "NavmeshLevel=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("walkto StrayBasket#1: reached"), std::string::npos) << run.out.substr(0, 2000);
  EXPECT_EQ(testing::DumpedObject(run.State(), "Player")["player"]["holdingBascet"], true);
}

}  // namespace
}  // namespace grocer
