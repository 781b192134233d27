// Transform tweens: the shortcuts game code uses to animate scene objects — crates jumping onto
// the stack, notes flying to the pile, markers growing, flaps opening, a terminal shaking. Each
// one belongs to the transform's game object (Tweens::Kill(object) stops it) and dies with it.
// Start values are read when the tween starts, after its delay.
//
//   Tweens::LocalJump(crate, {0, (k - 1) * 0.2f, 0}, 1, 1, 0.5f);
//   Tweens::Scale(marker, 0.1f, 0.25f).SetRelative().SetEase(Ease::InOutSine);
//   Tweens::LocalMoveY(arrow, 0.25f, 0.5f).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/tween.h"

namespace grocer {

class Transform;

enum class PathType {
  Linear,      ///< straight lines between the points
  CatmullRom,  ///< a smooth curve through every point
};

namespace Tweens {

// Moves, in world or local (parent) space. The one-axis forms leave the other axes alone.
Tween Move(Transform& transform, const glm::vec3& to, float seconds);
Tween MoveX(Transform& transform, float to, float seconds);
Tween MoveY(Transform& transform, float to, float seconds);
Tween MoveZ(Transform& transform, float to, float seconds);
Tween LocalMove(Transform& transform, const glm::vec3& to, float seconds);
Tween LocalMoveX(Transform& transform, float to, float seconds);
Tween LocalMoveY(Transform& transform, float to, float seconds);
Tween LocalMoveZ(Transform& transform, float to, float seconds);

// Hops to `to` in `jumps` arcs, each peaking `jumpPower` world units above the straight line
// (LocalJump: in the parent's space, along its up axis).
Tween Jump(Transform& transform, const glm::vec3& to, float jumpPower, int jumps, float seconds);
Tween LocalJump(Transform& transform, const glm::vec3& to, float jumpPower, int jumps, float seconds);

// Turns to a rotation by the shortest way. Relative (SetRelative): the Euler angles are turned
// about the world axes (Rotate) or the parent's axes (LocalRotate), and may pass 360 degrees,
// so a spin of (0, 360, 0) with incremental loops adds up for ever.
Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
Tween Rotate(Transform& transform, const glm::quat& to, float seconds);
Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
Tween LocalRotate(Transform& transform, const glm::quat& to, float seconds);

// Local scale.
Tween Scale(Transform& transform, const glm::vec3& to, float seconds);
Tween Scale(Transform& transform, float uniform, float seconds);
Tween ScaleX(Transform& transform, float to, float seconds);
Tween ScaleY(Transform& transform, float to, float seconds);
Tween ScaleZ(Transform& transform, float to, float seconds);

// Shakes of the local position (strength in world units) or the local rotation (strength in
// degrees, per axis; 0 on an axis keeps it still). `vibrato` shakes per second; `randomness`
// (0..180 degrees) how far each shake may turn from going straight back. The object ends where
// it started.
Tween ShakePosition(Transform& transform, float seconds, const glm::vec3& strength, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float seconds, float strength = 1, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float seconds, const glm::vec3& strength, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float seconds, float strength = 90, float vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// Along world points, from where the object stands when the tween starts, at an even speed.
Tween Path(Transform& transform, std::vector<glm::vec3> worldPoints, float seconds,
           PathType type = PathType::Linear);

}  // namespace Tweens

}  // namespace grocer
