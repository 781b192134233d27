// CharacterRig: procedural animation of the store's primitive characters, driven by their
// Animator: a bobbing run, arms held out under a carried stack, a breathing idle, a slumped
// sleep, a quick arm swing for one-shots (a slap, a hit), the skateboard lean (layer 2) and the
// serving pose at the till (layer 1).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animator.h"
#include "platform/component.h"

namespace grocer {

// What the rig knows of the character this frame.
struct RigInput {
  bool walking = false;
  bool carrying = false;
  bool sleeping = false;
  float skateWeight = 0;  ///< 0..1, layer 2
  float serveWeight = 0;  ///< 0..1, layer 1
  float action = 0;       ///< progress of a one-shot arm swing, 0..1; 0 when none runs
  float phase = 0;        ///< stride cycles walked so far
  float time = 0;         ///< seconds of animation time, for breathing
};

// Angles in degrees about each part's local x axis (positive tips forward for the body and head,
// negative raises an arm or a leg forwards); bob in world units.
struct RigPose {
  float bodyBob = 0;
  float bodyPitch = 0;
  float headPitch = 0;
  float leftLeg = 0, rightLeg = 0;
  float leftArm = 0, rightArm = 0;
};

RigPose ComputeRigPose(const RigInput& in);

class CharacterRig : public Component {
 public:
  Ref<Animator> animator;  ///< null: the Animator on this object or above
  Ref<Transform> body;     ///< moves up and down, leans
  Ref<Transform> head;
  Ref<Transform> leftArm, rightArm;  ///< pivots at the shoulders
  Ref<Transform> leftLeg, rightLeg;  ///< pivots at the hips
  float strideRate = 1.8f;  ///< stride cycles per second while walking at playback speed 1
  float actionTime = 0.35f; ///< seconds of a one-shot arm swing

  void Start() override;
  void LateUpdate() override;

  const RigInput& input() const { return in_; }

 private:
  struct Rest {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    // The part's rotation at the last pitch asked for, as built and as normalised: a pose held
    // from frame to frame (an idle arm, a still head) skips building the same values again.
    bool posed = false;
    float posedPitch = 0;  ///< degrees
    glm::quat posedRotation{1, 0, 0, 0};
    glm::quat posedNormalized{1, 0, 0, 0};
  };
  void ReadTriggers(Animator& a);
  void Apply(const Ref<Transform>& part, Rest& rest, float pitch, float bob = 0);

  RigInput in_;
  bool triggerWalking_ = false;  // the walkers' "running"/"idle" triggers
  bool triggerCarrying_ = false; // "withbox"/"withoutbox"
  uint64_t triggerStampRead_ = 0; // the animator's trigger stamp when the rig last took its words
  float actionLeft_ = 0;         // seconds of the current one-shot still to play
  Rest body_, head_, leftArm_, rightArm_, leftLeg_, rightLeg_;
};

}  // namespace grocer
