// The animator's parameters and the procedural poses they drive.
#include "platform/animator.h"

#include <gtest/gtest.h>

#include "platform/character_rig.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Follows the way from parameter to pose in three stages. The Animator is first tested alone as a
// store of triggers, layer weights and values; then ComputeRigPose is tested as a plain function
// from a RigInput to angles in degrees. Last, a loaded hero joins the two: a test sets parameters
// on the Animator, a Step lets the CharacterRig take them and turn the hero's parts, and the test
// reads the part transforms. A change therefore shows only after the next Step.
TEST(AnimatorParameters, TriggersAreTakenOnceAndLayersClamped) {
  // A plain TEST has no fixture to tidy the single shared engine, so it is emptied here and again
  // at the end.
  Engine::Instance().Reset();
  GameObject& o = Engine::Instance().scene().CreateObject("Hero");
  Animator& a = o.AddComponent<Animator>();
  a.SetTrigger("slap");
  EXPECT_TRUE(a.IsTriggerSet("slap"));
  EXPECT_TRUE(a.ConsumeTrigger("slap"));
  EXPECT_FALSE(a.ConsumeTrigger("slap"));
  // Counts how often the trigger was set, not whether it still waits, so consuming it leaves the
  // count at 1.
  EXPECT_EQ(a.TriggerCount("slap"), 1);
  a.SetTrigger("hit");
  a.ResetTrigger("hit");
  EXPECT_FALSE(a.ConsumeTrigger("hit"));
  // Weights are held to at most 1, so 3 becomes 1; a layer nobody has set reads 0.
  a.SetLayerWeight(2, 3);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 1);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0);
  a.SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1) << "the base layer always plays";
  a.SetInteger("idleValue", 4);
  EXPECT_EQ(a.GetInteger("idleValue"), 4);
  EXPECT_FALSE(a.GetBool("running"));
  Engine::Instance().Reset();
}

struct PoseCase {
  const char* what;
  RigInput in;
  float leftArmAtLeast, leftArmAtMost;  ///< degrees
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.what; }

class RigPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(RigPoses, HoldTheArmsWhereTheStateWants) {
  RigPose p = ComputeRigPose(GetParam().in);
  EXPECT_GE(p.leftArm, GetParam().leftArmAtLeast) << GetParam().what;
  EXPECT_LE(p.leftArm, GetParam().leftArmAtMost) << GetParam().what;
}

// Both running rows use phase 0.25: alone it swings the arm to between -30 and -20, but with
// carrying added the arm stays between -80 and -70, so carrying must win over the swing. Both
// bounds of a row are inclusive.
INSTANTIATE_TEST_SUITE_P(
    Table, RigPoses,
    ::testing::Values(PoseCase{"idle hangs", RigInput{}, 0, 5},
                      PoseCase{"carrying holds them out", RigInput{.carrying = true}, -80, -70},
                      PoseCase{"carrying while running too", RigInput{.walking = true, .carrying = true, .phase = 0.25f}, -80, -70},
                      PoseCase{"running swings", RigInput{.walking = true, .phase = 0.25f}, -30, -20},
                      PoseCase{"at the till", RigInput{.serveWeight = 1}, -45, -35},
                      PoseCase{"asleep", RigInput{.sleeping = true}, 5, 10}), grocer::testing::NameFromWhat());

// The rig names its parts by their full path from the root. Arms and head hang under Body and move
// with it, while the legs hang under Hero and do not. Body rests at height 1, the value the bob
// checks measure from.
const char* const kRiggedHero = R"({"objects":[{"name":"Hero","components":[{"type":"Animator"},
      {"type":"CharacterRig","body":"Hero/Body","leftArm":"Hero/Body/ArmL","rightArm":"Hero/Body/ArmR",
       "leftLeg":"Hero/LegL","rightLeg":"Hero/LegR","head":"Hero/Body/Head"}],
    "children":[{"name":"Body","position":[0,1,0],"children":[{"name":"Head"},{"name":"ArmL"},{"name":"ArmR"}]},
                {"name":"LegL"},{"name":"LegR"}]}]})";

class Rig : public testing::EngineTest {};

TEST_F(Rig, TriggersSwitchTheCarryPoseAndTheRunBobs) {
  Load(kRiggedHero);
  Animator& a = *Obj("Hero").GetComponent<Animator>();
  Transform& arm = Obj("Hero/Body/ArmL").transform();
  Transform& body = Obj("Hero/Body").transform();
  Step();
  a.SetTrigger("withbox");
  Step();
  // The arm's hanging direction now points forwards.
  glm::vec3 hand = arm.localRotation() * glm::vec3(0, -1, 0);
  // Hanging is (0, -1, 0). A lift of 70 degrees, the least the table allows for carrying, gives z
  // = sin 70 = 0.94, so the pose must be reached within the single step, without a slow blend.
  EXPECT_GT(hand.z, 0.9f);
  a.SetTrigger("withoutbox");
  Step();
  hand = arm.localRotation() * glm::vec3(0, -1, 0);
  EXPECT_LT(hand.y, -0.99f);
  a.SetBool("running", true);
  float top = 0;
  // One step could catch the body at a low point of its bob, so the highest of 40 steps is kept.
  for (int i = 0; i < 40; ++i) {
    Step();
    top = std::max(top, body.localPosition().y - 1);
  }
  EXPECT_GT(top, 0.04f);
  a.SetBool("running", false);
  a.speed = 0;
  Step();
  // One step after the run ends the body must be back near its resting height, even with the
  // animator's speed at 0; the bob may not freeze where it was.
  EXPECT_NEAR(body.localPosition().y, 1, 0.02f);
}

TEST_F(Rig, TakesItsTriggersWhateverElseWaitsAndWhicheverAnimatorSetsThem) {
  Load(kRiggedHero);
  Animator& other = scene().CreateObject("Other").AddComponent<Animator>();
  Animator& a = *Obj("Hero").GetComponent<Animator>();
  CharacterRig& rig = *Obj("Hero").GetComponent<CharacterRig>();
  Step();
  a.SetTrigger("dance");  // not a rig word: stays set
  Step();
  EXPECT_TRUE(a.IsTriggerSet("dance"));
  a.SetTrigger("withbox");
  Step();
  EXPECT_TRUE(rig.input().carrying);
  EXPECT_FALSE(a.IsTriggerSet("withbox"));
  a.SetTrigger("withoutbox");
  Step();
  EXPECT_FALSE(rig.input().carrying);
  // Set in the same frame, putting down wins over picking up and standing over walking, in
  // whichever order they came.
  a.SetTrigger("withoutbox");
  // Obeying the triggers in the order they are set here would end with the box carried and the
  // hero walking, so the two false results show that the order is not what decides.
  a.SetTrigger("withbox");
  a.SetTrigger("idle");
  a.SetTrigger("running");
  Step();
  EXPECT_FALSE(rig.input().carrying);
  EXPECT_FALSE(rig.input().walking);
  EXPECT_TRUE(a.IsTriggerSet("dance"));
  // Handed another animator with as many triggers set so far, the rig takes what waits there.
  other.SetTrigger("dance");
  other.SetTrigger("dance");
  other.SetTrigger("withbox");
  rig.animator = &other;
  Step();
  EXPECT_TRUE(rig.input().carrying);
  EXPECT_FALSE(other.IsTriggerSet("withbox"));
}

TEST_F(Rig, AHeldPoseLeavesItsPartsAloneAndTakesBackAPartTurnedByOthers) {
  Load(kRiggedHero);
  Step(2);
  Transform& leg = Obj("Hero/LegL").transform();
  Transform& arm = Obj("Hero/Body/ArmL").transform();
  // The version shows a write even when the rotation written equals the old one, which comparing
  // rotations would miss.
  const uint64_t legVersion = leg.Version();
  const glm::quat heldArm = arm.localRotation();
  Step(3);
  EXPECT_EQ(leg.Version(), legVersion) << "a leg standing still counted as moved";
  // Both parts are turned by one radian behind the rig's back while its own pose stays the same. A
  // rig that skips unchanged poses must therefore look at the part itself, not only at the pose it
  // last computed.
  arm.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
  leg.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
  Step();
  EXPECT_EQ(arm.localRotation(), heldArm);
  // The quaternion takes w first, so this is no rotation at all.
  EXPECT_EQ(leg.localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace grocer
