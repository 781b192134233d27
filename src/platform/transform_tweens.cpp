/*
 * Creates tweens on a transform by recording what they should do; no function here moves the
 * object itself. The public functions mostly pick a channel and hand their arguments to a helper
 * for the kind of motion, while Path fills in its own data. Each tween passes through Make, which
 * takes an entry from the shared TweenManager and ties it to the transform and its game object.
 * Callers get back a small handle on which options can be chained before the tween starts.
 */
#include "platform/transform_tweens.h"

#include <algorithm>

#include "platform/accessibility.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/virtual_camera.h"
#include "platform/transform.h"
#include "platform/tween_manager.h"

namespace grocer::Tweens {

namespace {

// Gives the caller both the handle, through `out`, and the manager's data behind it, so the
// helpers can add what their kind needs. The index is only known once Create has returned, so the
// handle has to be filled first.
TweenData& Make(Tween& out, TweenKind kind, Transform& transform, TweenChannel channel, float seconds) {
  TweenManager& manager = TweenManager::Instance();
  out = manager.Create(kind);
  TweenData& d = manager.Data(out.index());
  d.channel = channel;
  d.transform = &transform;
  // The target is the game object and not the transform, which is how Tweens::Kill on the object
  // finds this tween.
  d.target.Set(transform.gameObject());
  // A negative length becomes 0, so later code never sees a duration below zero from here.
  d.duration = std::max(0.0f, seconds);
  return d;
}

// A mask of 0 is what the whole-vector forms pass, meaning that no single axis is picked out.
Tween Vector(Transform& transform, TweenChannel channel, const glm::vec3& to, float seconds, uint8_t axisMask = 0) {
  Tween t;
  TweenData& d = Make(t, TweenKind::Value, transform, channel, seconds);
  d.extra->end = glm::vec4(to, 0);
  d.axisMask = axisMask;
  return t;
}

// Copies the one value into all three components and lets the mask choose which counts: axis 0
// gives 1, axis 1 gives 2 and axis 2 gives 4. MoveY to 3 therefore stores (3, 3, 3) with mask 2.
Tween Axis(Transform& transform, TweenChannel channel, int axis, float to, float seconds) {
  return Vector(transform, channel, glm::vec3(to), seconds, static_cast<uint8_t>(1 << axis));
}

// Takes the goal either as Euler angles or as a quaternion. `euler` wins when set; otherwise `q`
// is dereferenced unchecked, so one of the two must be non-null.
Tween Turn(Transform& transform, TweenChannel channel, const glm::vec3* euler, const glm::quat* q, float seconds) {
  Tween t;
  TweenData& d = Make(t, TweenKind::Rotation, transform, channel, seconds);
  if (euler) {
    // The angles are kept as given, because a quaternion cannot tell a turn of 360 degrees from no
    // turn at all.
    d.extra->eulerEnd = true;
    d.extra->end = glm::vec4(*euler, 0);
  } else {
    d.extra->endRotation = *q;
  }
  return t;
}

Tween JumpTo(Transform& transform, TweenChannel channel, const glm::vec3& to, float power, int jumps, float seconds) {
  Tween t;
  TweenData& d = Make(t, TweenKind::Jump, transform, channel, seconds);
  d.extra->end = glm::vec4(to, 0);
  d.extra->jumpPower = power;
  // At least one arc is kept, so a count of 0 or -2 still gives a single jump.
  d.extra->jumpCount = std::max(1, jumps);
  return t;
}

Tween Shake(Transform& transform, TweenChannel channel, float seconds, const glm::vec3& strength, float vibrato,
            float randomness, bool fadeOut) {
  Tween t;
  TweenData& d = Make(t, TweenKind::Shake, transform, channel, seconds);
  // With reduced motion the view never shakes; the shake still lasts, so what waits for it goes on.
  bool view = transform.gameObject().GetComponentInParent<Camera>(true) || transform.gameObject().GetComponentInParent<VirtualCamera>(true);
  // The setting is read once, when the tween is made; switching it later leaves this shake as it
  // is. Only the strength is zeroed, and the duration set in Make stays.
  d.extra->strength = Accessibility::reducedMotion && view ? glm::vec3(0) : strength;
  d.extra->vibrato = std::max(0.0f, vibrato);
  d.extra->randomness = std::clamp(randomness, 0.0f, 180.0f);
  d.fadeOut = fadeOut;
  return t;
}

}  // namespace

Tween Move(Transform& t, const glm::vec3& to, float s) { return Vector(t, TweenChannel::Position, to, s); }
Tween MoveX(Transform& t, float to, float s) { return Axis(t, TweenChannel::Position, 0, to, s); }
Tween MoveY(Transform& t, float to, float s) { return Axis(t, TweenChannel::Position, 1, to, s); }
Tween MoveZ(Transform& t, float to, float s) { return Axis(t, TweenChannel::Position, 2, to, s); }
Tween LocalMove(Transform& t, const glm::vec3& to, float s) { return Vector(t, TweenChannel::LocalPosition, to, s); }
Tween LocalMoveX(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalPosition, 0, to, s); }
Tween LocalMoveY(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalPosition, 1, to, s); }
Tween LocalMoveZ(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalPosition, 2, to, s); }

Tween Jump(Transform& t, const glm::vec3& to, float power, int jumps, float s) {
  return JumpTo(t, TweenChannel::Position, to, power, jumps, s);
}
Tween LocalJump(Transform& t, const glm::vec3& to, float power, int jumps, float s) {
  return JumpTo(t, TweenChannel::LocalPosition, to, power, jumps, s);
}

// Passing the address of the parameter is fine because Turn copies the value before it returns.
Tween Rotate(Transform& t, const glm::vec3& euler, float s) { return Turn(t, TweenChannel::Rotation, &euler, nullptr, s); }
Tween Rotate(Transform& t, const glm::quat& to, float s) { return Turn(t, TweenChannel::Rotation, nullptr, &to, s); }
Tween LocalRotate(Transform& t, const glm::vec3& euler, float s) {
  return Turn(t, TweenChannel::LocalRotation, &euler, nullptr, s);
}
Tween LocalRotate(Transform& t, const glm::quat& to, float s) {
  return Turn(t, TweenChannel::LocalRotation, nullptr, &to, s);
}

Tween Scale(Transform& t, const glm::vec3& to, float s) { return Vector(t, TweenChannel::LocalScale, to, s); }
Tween Scale(Transform& t, float uniform, float s) { return Vector(t, TweenChannel::LocalScale, glm::vec3(uniform), s); }
Tween ScaleX(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalScale, 0, to, s); }
Tween ScaleY(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalScale, 1, to, s); }
Tween ScaleZ(Transform& t, float to, float s) { return Axis(t, TweenChannel::LocalScale, 2, to, s); }

// Position shakes work on the local channel, so an object whose parent is moving is still carried
// along while it shakes.
Tween ShakePosition(Transform& t, float s, const glm::vec3& strength, float vibrato, float randomness, bool fadeOut) {
  return Shake(t, TweenChannel::LocalPosition, s, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float s, float strength, float vibrato, float randomness, bool fadeOut) {
  return Shake(t, TweenChannel::LocalPosition, s, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float s, const glm::vec3& strength, float vibrato, float randomness, bool fadeOut) {
  return Shake(t, TweenChannel::LocalRotation, s, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float s, float strength, float vibrato, float randomness, bool fadeOut) {
  return Shake(t, TweenChannel::LocalRotation, s, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Path(Transform& t, std::vector<glm::vec3> worldPoints, float s, PathType type) {
  Tween tween;
  TweenData& d = Make(tween, TweenKind::Path, t, TweenChannel::Position, s);
  d.extra->points = std::move(worldPoints);
  // Anything other than CatmullRom is treated as straight lines.
  d.smoothPath = type == PathType::CatmullRom;
  return tween;
}

}  // namespace grocer::Tweens
