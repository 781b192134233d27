// The camera rig: the highest-priority active virtual camera drives the main camera, a change of
// camera glides over the eased default blend, and a brain on real time blends while the store is
// paused.
#include "platform/render/camera_brain.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/camera.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// QuestCam outranks GameCam but starts inactive, so switching it on or off is what changes the
// live camera. The two stand at x = 20 and x = 0, which lets the tests read a blend's progress
// from the main camera's x. GameCam names no field of view, so the main camera's own 60 applies
// while it is live.
constexpr const char* kRig = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "CameraBrain", "defaultBlend": 2}]},
  {"name": "Player", "position": [5, 0, 5]},
  {"name": "GameCam", "position": [0, 10, -10], "components": [{"type": "VirtualCamera", "priority": 10}]},
  {"name": "QuestCam", "active": false, "position": [20, 10, -10],
   "components": [{"type": "VirtualCamera", "priority": 20, "fieldOfView": 40}]}
]})";

// SetUp loads the rig and runs one frame, so each test body starts with GameCam already live and
// the main camera on it. A change made in the body is therefore a change from an existing view,
// which can blend.
class CameraRig : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(kRig);
    Step();
  }
  glm::vec3 CameraPosition() { return Obj("Main Camera").transform().position(); }
  CameraBrain& Brain() { return *Obj("Main Camera").GetComponent<CameraBrain>(); }
  VirtualCamera& Cam(const std::string& name) { return *Obj(name).GetComponent<VirtualCamera>(); }
};

// The frame under test is the one SetUp ran: there was no earlier live camera to blend from, so
// the view is taken over directly.
TEST_F(CameraRig, TheLiveCameraTakesTheMainCameraAtOnceOnTheFirstFrame) {
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 10, -10));
  EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("GameCam"));
  EXPECT_FALSE(Brain().IsBlending());
  nlohmann::json described;
  Brain().Describe(described);
  EXPECT_EQ(described["liveCamera"], "GameCam") << "the state dump names the live camera";
}

TEST_F(CameraRig, AHigherPriorityCameraBlendsInWithTheEaseInOut) {
  Obj("QuestCam").SetActive(true);
  // The frame that notices the change also advances the blend, so this step and the next 29 make
  // 30 frames, or 0.5 s at 60 frames a second.
  Step();
  EXPECT_TRUE(Brain().IsBlending());
  EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("QuestCam"));
  Step(29);  // 0.5 s of 2: a quarter of the time, well under a quarter of the way with the ease
  float quarter = CameraBlendEase(CameraBlendStyle::EaseInOut, 0.25f);
  // A linear blend would stand at 0.25 here, so this bound proves that the curve eases before its
  // value is used as the expectation.
  EXPECT_LT(quarter, 0.2f);
  EXPECT_NEAR(CameraPosition().x, 20 * quarter, 1e-3f);
  // 60 frames are 1 s of 2. The curve is symmetric, so x is 20 * 0.5 = 10 and the field of view is
  // midway between 60 and 40.
  Step(30);  // halfway: half the way
  EXPECT_NEAR(CameraPosition().x, 10, 1e-3f);
  EXPECT_NEAR(Obj("Main Camera").GetComponent<Camera>()->fieldOfView, 50, 1e-3f);
  Step(60);
  EXPECT_FALSE(Brain().IsBlending());
  // Exact equality is intended: a finished blend must land on the virtual camera's position, not
  // merely close to it.
  EXPECT_EQ(CameraPosition(), glm::vec3(20, 10, -10));
  EXPECT_NEAR(Obj("Main Camera").GetComponent<Camera>()->fieldOfView, 40, 1e-4f);
}

TEST_F(CameraRig, DeactivatingTheLiveCameraBlendsBackAndAZeroBlendCuts) {
  Brain().SetDefaultBlend(CameraBlendStyle::EaseInOut, 0);
  Obj("QuestCam").SetActive(true);
  Step();
  EXPECT_EQ(CameraPosition(), glm::vec3(20, 10, -10)) << "a blend of 0 cuts";
  Brain().SetDefaultBlend(CameraBlendStyle::EaseInOut, 1);
  // With QuestCam off, GameCam is the only candidate left. 30 frames are half of the 1 s blend, so
  // x goes from 20 to 10 and the field of view from 40 to 50.
  Obj("QuestCam").SetActive(false);
  Step(30);
  EXPECT_NEAR(CameraPosition().x, 10, 1e-3f) << "halfway back over the new 1 s blend";
  EXPECT_NEAR(Obj("Main Camera").GetComponent<Camera>()->fieldOfView, 50, 1e-3f) << "back towards the camera's own view";
}

TEST_F(CameraRig, EqualPrioritiesGoToTheMostRecentlyActivated) {
  Cam("QuestCam").priority = 10;
  // The Cut style must win over the 2 s given with it, because the position is compared exactly
  // after a single frame at the end.
  Brain().SetDefaultBlend(CameraBlendStyle::Cut, 2);
  Obj("QuestCam").SetActive(true);
  Step();
  EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("QuestCam"));
  // Turning GameCam off and on with no frame between makes it the latest activation, so the tie is
  // settled by the order of activation and not by which camera was live on the last frame.
  Obj("GameCam").SetActive(false);
  Obj("GameCam").SetActive(true);
  Step();
  EXPECT_EQ(Brain().ActiveVirtualCamera(), &Cam("GameCam"));
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 10, -10));
}

TEST_F(CameraRig, OnGameTimeAPauseFreezesTheBlendAndOnRealTimeItGoesOn) {
  Time::timeScale = 0;
  Obj("QuestCam").SetActive(true);
  // The new camera is picked even while paused, but 60 frames of zero game time leave the blend at
  // its start.
  Step(60);
  EXPECT_TRUE(Brain().IsBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 10, -10));
  Brain().SetIgnoreTimeScale(true);
  // 60 frames of real time are 1 s of the 2 s blend. Reaching exactly halfway also shows that the
  // paused frames before added no progress.
  Step(60);
  EXPECT_NEAR(CameraPosition().x, 10, 1e-3f);
  Step(60);
  EXPECT_FALSE(Brain().IsBlending());
}

TEST_F(CameraRig, SwitchingBackMidBlendStartsFromWhereTheViewIs) {
  Obj("QuestCam").SetActive(true);
  // Halfway, the view is near x = 10. The blend back must start there: starting from QuestCam's
  // own place would jump to x = 20.
  Step(60);
  glm::vec3 before = CameraPosition();
  Obj("QuestCam").SetActive(false);
  Step();
  EXPECT_LT(glm::length(CameraPosition() - before), 0.05f) << "no jump when the blend turns round";
  Step(120);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 10, -10));
}

TEST_F(CameraRig, AFollowingCameraStandsAtItsTargetPlusOffsetsAndLooksAtIt) {
  VirtualCamera& quest = Cam("QuestCam");
  quest.Follow(&Obj("Player").transform());
  quest.LookAt(&Obj("Player").transform());
  quest.SetFollowOffset({0, 10, -8});
  quest.SetCameraOffset({0, 0, 2});
  // A cut puts the camera in its final place within one frame, so no blend mixes into the position
  // and direction checked below.
  Brain().SetDefaultBlend(CameraBlendStyle::Cut, 0);
  Obj("QuestCam").SetActive(true);
  Step();
  Transform& main = Obj("Main Camera").transform();
  // The follow offset puts the camera at (5, 0, 5) + (0, 10, -8) = (5, 10, -3), and from there to
  // the player is (0, -10, 8).
  glm::vec3 towardPlayer = glm::normalize(glm::vec3(0, -10, 8));
  EXPECT_LT(glm::length(main.forward() - towardPlayer), 1e-4f);
  // The camera offset runs along the view's own axes, so its z of 2 moves the camera 2 units
  // towards the player and leaves the aim unchanged.
  glm::vec3 expected = glm::vec3(5, 10, -3) + towardPlayer * 2.0f;
  EXPECT_LT(glm::length(main.position() - expected), 1e-4f);
  Obj("Player").transform().SetPosition({6, 0, 5});
  Step();
  EXPECT_NEAR(main.position().x, 6, 1e-4f) << "the view follows the player";
}

TEST(CameraBlendEase, EveryCurveRunsFromZeroToOne) {
  for (CameraBlendStyle style : {CameraBlendStyle::EaseInOut, CameraBlendStyle::EaseIn, CameraBlendStyle::EaseOut, CameraBlendStyle::Linear}) {
    EXPECT_FLOAT_EQ(CameraBlendEase(style, 0), 0) << EnumName(style);
    EXPECT_FLOAT_EQ(CameraBlendEase(style, 1), 1) << EnumName(style);
    float previous = 0;
    for (int i = 1; i <= 20; ++i) {
      float v = CameraBlendEase(style, static_cast<float>(i) / 20);
      // Equal neighbours are allowed, but a curve that dips would make the camera move backwards
      // during a blend.
      EXPECT_GE(v, previous) << EnumName(style);
      previous = v;
    }
  }
  // The halfway checks in the rig tests rely on this symmetry.
  EXPECT_FLOAT_EQ(CameraBlendEase(CameraBlendStyle::EaseInOut, 0.5f), 0.5f);
}

}  // namespace
}  // namespace grocer
