#include "platform/character_rig.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/component_type.h"
#include "platform/time.h"

namespace grocer {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();
constexpr float kLegSwing = 32;     ///< degrees each way at full stride
constexpr float kArmSwing = 28;
constexpr float kBob = 0.06f;       ///< world units at the top of a stride
constexpr float kCarryArms = -78;   ///< arms straight out in front, under the stack
constexpr float kServeArms = -40;   ///< hands on the till
constexpr float kSlapArm = -125;    ///< top of a one-shot swing

// The trigger words of our characters' animations, by what they tell the rig.
enum RigTriggerWord : uint32_t {
  kRigWalkWord = 1,
  kRigStandWord = 2,
  kRigWithBoxWord = 4,
  kRigWithoutBoxWord = 8,
  kRigSleepWord = 16,
  kRigWakeUpWord = 32,
  kRigActionWord = 64,
};
struct RigTrigger {
  const char* name;
  uint32_t word;
};
const RigTrigger kRigTriggers[] = {
    {"running", kRigWalkWord}, {"noidle", kRigWalkWord}, {"walk", kRigWalkWord},
    {"idle", kRigStandWord},   {"Idle", kRigStandWord},  {"withbox", kRigWithBoxWord},
    {"withoutbox", kRigWithoutBoxWord}, {"sleep", kRigSleepWord}, {"wakeUp", kRigWakeUpWord},
    {"slap", kRigActionWord},  {"hit", kRigActionWord},  {"work", kRigActionWord},
    {"talk", kRigActionWord},  {"Play", kRigActionWord},
};
uint32_t RigWordOf(const std::string& trigger) {
  for (const RigTrigger& t : kRigTriggers)
    if (trigger == t.name) return t.word;
  return 0;
}

// The bools, made into strings once rather than for every lookup of every rig every frame.
const std::string kRunningBool = "running", kCarryingBool = "carrying";

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

RigPose ComputeRigPose(const RigInput& in) {
  RigPose p;
  const float s = std::sin(kTwoPi * in.phase);
  if (in.sleeping) {
    // Slumped where it stands, breathing slowly.
    p.headPitch = 32;
    p.bodyPitch = 6;
    p.bodyBob = -0.03f + 0.01f * std::sin(kTwoPi * 0.3f * in.time);
    p.leftArm = p.rightArm = 6;
    return p;
  }
  if (in.walking) {
    p.leftLeg = kLegSwing * s;
    p.rightLeg = -kLegSwing * s;
    p.leftArm = -kArmSwing * s;
    p.rightArm = kArmSwing * s;
    p.bodyBob = kBob * std::abs(s);
    p.bodyPitch = 4;
  } else {
    p.bodyBob = 0.012f * std::sin(kTwoPi * 0.5f * in.time);
    p.leftArm = p.rightArm = 2;
  }
  // The skateboard: feet planted fore and aft, leaning into the ride.
  if (in.skateWeight > 0) {
    float w = std::clamp(in.skateWeight, 0.0f, 1.0f);
    p.leftLeg = Mix(p.leftLeg, -14, w);
    p.rightLeg = Mix(p.rightLeg, 12, w);
    p.bodyBob = Mix(p.bodyBob, 0.02f * std::sin(kTwoPi * 0.8f * in.time), w);
    p.bodyPitch = Mix(p.bodyPitch, 10, w);
    p.leftArm = Mix(p.leftArm, -20, w);
    p.rightArm = Mix(p.rightArm, 15, w);
  }
  if (in.serveWeight > 0 && !in.carrying) {
    float w = std::clamp(in.serveWeight, 0.0f, 1.0f);
    p.leftArm = Mix(p.leftArm, kServeArms, w);
    p.rightArm = Mix(p.rightArm, kServeArms, w);
  }
  if (in.carrying) {
    // Arms stay under the stack whatever the legs do; a little give on each stride.
    p.leftArm = p.rightArm = kCarryArms + 3 * std::abs(s);
  }
  if (in.action > 0 && in.action < 1) p.rightArm = Mix(p.rightArm, kSlapArm, std::sin(glm::pi<float>() * in.action));
  return p;
}

void CharacterRig::Start() {
  if (!animator) animator = GetComponentInParent<Animator>();
  if (!animator) animator = gameObject().GetComponentInChildren<Animator>(true);
  auto keep = [](const Ref<Transform>& t, Rest& rest) {
    if (t) rest = {t->localPosition(), t->localRotation()};
  };
  keep(body, body_);
  keep(head, head_);
  keep(leftArm, leftArm_);
  keep(rightArm, rightArm_);
  keep(leftLeg, leftLeg_);
  keep(rightLeg, rightLeg_);
}

void CharacterRig::ReadTriggers(Animator& a) {
  // Each read takes every word the rig knows, so until a trigger is set again (a new stamp)
  // none of them can be waiting: the usual frame asks nothing more.
  if (a.TriggerStamp() == triggerStampRead_) return;
  triggerStampRead_ = a.TriggerStamp();
  // One pass takes every set word; they then act in a fixed order (standing wins over walking,
  // putting down over picking up, waking over sleeping), whatever order they were set in.
  uint32_t taken = 0;
  a.TakeTriggers([&taken](const std::string& name) {
    const uint32_t word = RigWordOf(name);
    taken |= word;
    return word != 0;
  });
  if (taken & kRigWalkWord) triggerWalking_ = true;
  if (taken & kRigStandWord) triggerWalking_ = false;
  if (taken & kRigWithBoxWord) triggerCarrying_ = true;
  if (taken & kRigWithoutBoxWord) triggerCarrying_ = false;
  if (taken & kRigSleepWord) in_.sleeping = true;
  if (taken & kRigWakeUpWord) in_.sleeping = false;
  if (taken & kRigActionWord) actionLeft_ = actionTime;
}

void CharacterRig::LateUpdate() {
  Animator* a = animator.Get();
  if (!a) return;
  ReadTriggers(*a);
  const float dt = Time::deltaTime * a->speed;
  in_.walking = triggerWalking_ || a->GetBool(kRunningBool);
  in_.carrying = triggerCarrying_ || a->GetBool(kCarryingBool);
  in_.skateWeight = a->GetLayerWeight(2);
  in_.serveWeight = a->GetLayerWeight(1);
  in_.time += dt;
  if (in_.walking) in_.phase += dt * strideRate * (in_.skateWeight > 0.5f ? 0.4f : 1.0f);
  actionLeft_ = std::max(0.0f, actionLeft_ - dt);
  in_.action = actionLeft_ > 0 ? 1 - actionLeft_ / actionTime : 0;

  RigPose p = ComputeRigPose(in_);
  Apply(body, body_, p.bodyPitch, p.bodyBob);
  Apply(head, head_, p.headPitch);
  Apply(leftArm, leftArm_, p.leftArm);
  Apply(rightArm, rightArm_, p.rightArm);
  Apply(leftLeg, leftLeg_, p.leftLeg);
  Apply(rightLeg, rightLeg_, p.rightLeg);
}

void CharacterRig::Apply(const Ref<Transform>& part, Rest& rest, float pitch, float bob) {
  Transform* t = part.Get();
  if (!t) return;
  // The rotation depends on the pitch alone (the rest pose is fixed after Start), so the same
  // pitch as last time, bit for bit (-0 is not 0 here), gives exactly the values kept from then.
  if (!rest.posed || std::bit_cast<uint32_t>(pitch) != std::bit_cast<uint32_t>(rest.posedPitch)) {
    rest.posedRotation = rest.rotation * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    rest.posedNormalized = glm::normalize(rest.posedRotation);
    rest.posedPitch = pitch;
    rest.posed = true;
  }
  const glm::quat& rotation = rest.posedRotation;
  // A part held still keeps its transform untouched, so nothing below it counts as moved.
  // (SetLocalRotation keeps the normalised value: the same test tells whether it would change.)
  const bool turns = rest.posedNormalized != t->localRotation();
  const bool shifts = bob != 0 || t->localPosition() != rest.position;
  const glm::vec3 position = rest.position + glm::vec3(0, bob, 0);
  if (turns && shifts) {
    t->SetLocalPositionAndRotation(position, rotation);
  } else if (turns) {
    t->SetLocalRotation(rotation);
  } else if (shifts) {
    t->SetLocalPosition(position);
  }
}

}  // namespace grocer

using grocer::CharacterRig;
GROCER_COMPONENT(CharacterRig, t) {
  t.Field("animator", &CharacterRig::animator);
  t.Field("body", &CharacterRig::body);
  t.Field("head", &CharacterRig::head);
  t.Field("leftArm", &CharacterRig::leftArm);
  t.Field("rightArm", &CharacterRig::rightArm);
  t.Field("leftLeg", &CharacterRig::leftLeg);
  t.Field("rightLeg", &CharacterRig::rightLeg);
  t.Field("strideRate", &CharacterRig::strideRate);
  t.Field("actionTime", &CharacterRig::actionTime);
}
