// `walkto` in a script: the player, steered only through the joystick, walks round a wall to a
// zone and the command reports it; a way shut by something the walkable area does not know of
// ends with a timeout report after 30 seconds; bad paths are errors naming the object.
#include <gtest/gtest.h>

#include "app/script_commands.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/navigation/walk_steering.h"
#include "platform/physics/character_controller.h"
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
