// The shopkeeper's movement against the store: sliding along a wall, stopping in a corner, never
// passing through a shelf however fast, standing on the floor under gravity, stepping onto low
// steps, and walking into zones with the controller's own capsule.
#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "platform/physics/character_controller.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Walks its controller in a fixed direction every frame, then falls the way the player does.
class TestWalker : public Component {
 public:
  glm::vec3 direction{0};
  float speed = 5;  ///< world units per second
  int enters = 0;
  void Update() override {
    auto* cc = GetComponent<CharacterController>();
    glm::vec3 d = glm::length(direction) > 0 ? glm::normalize(direction) : direction;
    cc->Move(d * speed * Time::deltaTime);
    cc->Move(glm::vec3(0, -9.81f * Time::deltaTime, 0));
  }
  void OnTriggerEnter(Collider&) override { ++enters; }
};

}  // namespace
}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(TestWalker, t) {
  t.Field("direction", &grocer::TestWalker::direction);
  t.Field("speed", &grocer::TestWalker::speed);
}

namespace grocer {
namespace {

// A floor whose top is at y = 0, walls at x = 3 and z = 3 (inner faces at 2.75), and a walker
// standing at the origin (pivot at its feet).
std::string Room(const std::string& walkerFields, const std::string& extraObjects = "") {
  return R"({"objects":[
    {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40]}]},
    {"name":"WallX","position":[3,1,0],"components":[{"type":"BoxCollider","size":[0.5,2,40]}]},
    {"name":"WallZ","position":[0,1,3],"components":[{"type":"BoxCollider","size":[40,2,0.5]}]},)" +
         extraObjects + R"(
    {"name":"Player","tag":"Player","components":[
      {"type":"CharacterController","center":[0,1,0],"radius":0.5,"height":2},
      {"type":"TestWalker",)" + walkerFields + R"(}]}]})";
}

class CharacterControllerTest : public testing::EngineTest {
 protected:
  glm::vec3 PlayerPos() { return Obj("Player").transform().position(); }
  CharacterController& Controller() { return *Obj("Player").GetComponent<CharacterController>(); }
};

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
  Load(Room(R"("direction":[1,0,-1])"));
  StepSeconds(2);
  glm::vec3 p = PlayerPos();
  EXPECT_NEAR(p.x, 2.25f, 0.02f);  // pressed against the wall's face, radius 0.5 away
  EXPECT_LT(p.z, -4.0f);           // and kept going along it
  EXPECT_NEAR(p.y, 0, 0.02f);
  EXPECT_TRUE(Controller().isGrounded());
  EXPECT_TRUE(Controller().collisionFlags() & CollisionBelow);
}

TEST_F(CharacterControllerTest, StopsDeadInACorner) {
  Load(Room(R"("direction":[1,0,1])"));
  StepSeconds(2);
  glm::vec3 settled = PlayerPos();
  EXPECT_NEAR(settled.x, 2.25f, 0.02f);
  EXPECT_NEAR(settled.z, 2.25f, 0.02f);
  Step(30);
  EXPECT_NEAR(glm::distance(PlayerPos(), settled), 0, 1e-3f);
  EXPECT_NEAR(glm::length(Controller().velocity()), 0, 0.05f);
}

TEST_F(CharacterControllerTest, CannotPassThroughAShelfAtAnySpeed) {
  // A thin shelf board across the way, square or at an angle; walkers at walking pace and at
  // absurd speeds. The player's centre must stay on its own side, a radius off the board.
  struct Case {
    float speed, yaw;
  };
  for (const Case& c : {Case{5, 0}, Case{60, 0}, Case{600, 0}, Case{5, 30}, Case{60, 30}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " yaw " << c.yaw);
    Engine::Instance().Reset();
    Load(Room(R"("direction":[-1,0,0],"speed":)" + std::to_string(c.speed),
              R"({"name":"Shelf","position":[-3,1,0],"rotation":[0,)" + std::to_string(c.yaw) + R"(,0],
                  "components":[{"type":"BoxCollider","size":[0.1,2,200]}]},)"));
    Step(20);
    const Transform& board = Obj("Shelf").transform();
    float side = glm::dot(PlayerPos() - board.position(), board.right());
    EXPECT_GT(side, 0.05f + 0.5f - 0.01f);
    EXPECT_NEAR(PlayerPos().y, 0, 0.02f);
  }
}

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStaysThere) {
  Load(Room(R"("direction":[0,0,0])"));
  Obj("Player").transform().SetPosition({0, 3, 0});
  Step();
  EXPECT_FALSE(Controller().isGrounded());
  StepSeconds(1);
  EXPECT_NEAR(PlayerPos().y, 0, 0.02f);
  EXPECT_TRUE(Controller().isGrounded());
  StepSeconds(1);
  EXPECT_NEAR(PlayerPos().y, 0, 0.02f);
}

TEST_F(CharacterControllerTest, StepsOntoLowStepsOnly) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  for (const Case& c : {Case{0.2f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.stepHeight);
    Engine::Instance().Reset();
    Load(Room(R"("direction":[-1,0,0])", R"({"name":"Step","position":[-4,)" + std::to_string(c.stepHeight / 2) +
                                             R"(,0],"components":[{"type":"BoxCollider","size":[4,)" +
                                             std::to_string(c.stepHeight) + R"(,4]}]},)"));
    StepSeconds(1);
    if (c.climbs) {
      EXPECT_LT(PlayerPos().x, -3.0f);
      EXPECT_NEAR(PlayerPos().y, c.stepHeight, 0.03f);
    } else {
      EXPECT_NEAR(PlayerPos().x, -1.5f, 0.03f);
      EXPECT_NEAR(PlayerPos().y, 0, 0.03f);
    }
  }
}

TEST_F(CharacterControllerTest, ItsCapsuleWalksIntoZones) {
  Load(Room(R"("direction":[-1,0,0])",
            R"({"name":"Zone","position":[-3,0.5,0],"components":[{"type":"BoxCollider","isTrigger":true,"size":[1,1,1]}]},)"));
  StepSeconds(1);
  EXPECT_EQ(Obj("Player").GetComponent<TestWalker>()->enters, 1);
  EXPECT_LT(PlayerPos().x, -3.5f);  // triggers do not stop it
}

}  // namespace
}  // namespace grocer
