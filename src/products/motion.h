// Motion: the few eased movements the delivery and the shelves animate with (a crate hopping onto
// the carry stack, products jumping onto their slots, flaps swinging open, the vehicle driving),
// written as routines of the component that owns the movement, so a movement ends with its owner.
// Each routine stops by itself once the transform it moves is gone.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/transform.h"

namespace grocer::motion {

using EaseFn = float (*)(float);
float Linear(float t);
float OutQuad(float t);  ///< the default of every movement without a named ease
float InOutSine(float t);
float OutBack(float t);
// An ease by name ("Linear", "OutQuad", "InOutSine", "OutBack"); OutQuad for names it does not know.
EaseFn EaseByName(const std::string& name);

// The point of a jump from `from` to `to` at progress t (0..1): a straight line with `jumps`
// parabolic hops of `height` world units on top.
glm::vec3 JumpPoint(const glm::vec3& from, const glm::vec3& to, float height, int jumps, float t);

struct Options {
  float seconds = 0.5f;  ///< duration of the movement
  float delay = 0;       ///< seconds before it starts
  EaseFn ease = OutQuad;
  bool local = false;    ///< positions in the parent's space
  bool realtime = false; ///< runs while game time is stopped
};

// A jump (height 0: a plain move) to `to`; `landed` runs when it arrives.
Routine Jump(Ref<Transform> target, glm::vec3 to, float height, Options options, std::function<void()> landed = {});
Routine RotateTo(Ref<Transform> target, glm::quat to, Options options);
Routine ScaleTo(Ref<Transform> target, glm::vec3 to, Options options);
// A value from `from` to `to` handed to `apply` every frame (a fill bar).
Routine Value(float from, float to, Options options, std::function<void(float)> apply);
// Forever there and back: local scale to `scale` times its current value and back, each leg
// `options.seconds` long.
Routine YoyoScale(Ref<Transform> target, glm::vec3 offset, Options options);
// Calls `fn` after `seconds` of game time.
Routine After(float seconds, std::function<void()> fn);

}  // namespace grocer::motion
