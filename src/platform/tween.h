// Tweens: the store's small animations — a crate jumping onto the stack, a fill bar running up,
// a floor marker growing while the player stands on it, a panel popping in. A Tween is a small
// handle into the tween manager; it stays safe to hold and to call after its tween has ended.
// Transform shortcuts (move, jump, rotate, scale, shake, path) are in transform_tweens.h.
//
//   Tween fill = Tweens::To([&] { return bar.fill; }, [&](float v) { bar.fill = v; }, 1.0f, 3)
//                    .SetEase(Ease::Linear)
//                    .SetTarget(bar)             // killed with the bar; Tweens::Kill(bar) finds it
//                    .OnComplete([&] { bar.fill = 0; });
//   Tweens::DelayedCall(0.1f, [&] { ShowArrow(); }, /*realTime=*/true);
//   Sequence s = Tweens::CreateSequence();
//   s.Append(fadeIn).AppendCallback([&] { SetText(); }).Append(shake).Join(pulse);
#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/object.h"
#include "platform/tween_ease.h"

namespace grocer {

// How a looping tween starts its next round.
enum class LoopType {
  Restart,      ///< from the start value again
  Yoyo,         ///< back and forth: every second round runs backwards
  Incremental,  ///< each round goes on from where the last one ended (a spin that adds up)
};

class Tween {
 public:
  static constexpr uint32_t kNone = 0xffffffffu;

  Tween() = default;

  // State. A tween is active from its creation until it is killed; a finished tween is killed
  // at once unless auto-kill was turned off.
  bool IsActive() const;
  bool IsPlaying() const;   ///< active, not paused, not finished (also while waiting its delay)
  bool IsComplete() const;  ///< reached its end (only seen with auto-kill off)
  explicit operator bool() const { return IsActive(); }
  float Elapsed(bool includeLoops = true) const;   ///< seconds played since its delay ended
  float Duration(bool includeLoops = true) const;  ///< seconds, without the delay; infinity when endless
  int CompletedLoops() const;

  // Control. Calls on a dead tween do nothing. A tween inside a sequence is controlled through
  // its sequence.
  void Kill(bool complete = false);  ///< OnKill runs; with complete, the end is reached first
  void Complete();                   ///< jumps to the end; OnComplete runs once, nothing in between
  void Pause();
  void Play();
  void Restart();                    ///< back to the start values and playing again

  // Options, set right after creating the tween (before it starts).
  Tween& SetEase(Ease ease, float overshoot = kDefaultBackOvershoot);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  ///< loops -1 = endless
  Tween& SetRelative(bool relative = true);  ///< the end value is an offset from the start value
  // Starts from the given value instead of the value found when the tween starts.
  Tween& From(float value);
  Tween& From(const glm::vec3& value);  ///< rotations: Euler angles in degrees
  Tween& From(const Color& value);
  Tween& From(const glm::quat& value);
  Tween& SetRealTime(bool realTime = true);  ///< runs on unscaled time, also while the store is paused
  // The tween belongs to `target`: Tweens::Kill(target) and friends find it, and it dies with
  // the object (a transform stands for its game object).
  Tween& SetTarget(const Object& target);
  // The tween dies with `owner` too, without belonging to it.
  Tween& SetLink(const Object& owner);
  Tween& SetAutoKill(bool autoKill);

  // Callbacks. None of them ever runs once the target or link has died.
  Tween& OnStart(std::function<void()> callback);         ///< when the delay is over
  Tween& OnUpdate(std::function<void()> callback);        ///< after every step
  Tween& OnStepComplete(std::function<void()> callback);  ///< at the end of every loop
  Tween& OnComplete(std::function<void()> callback);      ///< at the end of the last loop
  Tween& OnKill(std::function<void()> callback);

  bool operator==(const Tween&) const = default;

  // Engine use.
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }

 private:
  uint32_t index_ = kNone;
  uint32_t generation_ = 0;
};

// A timeline of tweens and calls. Append puts a tween after everything so far, Join starts it
// with the tween added last, Insert at a given time. The sequence runs its tweens itself; they
// are not updated on their own, and they die with it.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const Tween& tween) : Tween(tween) {}

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& Prepend(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

namespace Tweens {

// Value tweens on a getter and a setter: fill amounts, alphas, colours, shader values.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float seconds);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& end,
         float seconds);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end, float seconds);
// A number running from `from` to `to`, handed to `onValue` on every step.
Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);

// Calls `callback` once after `seconds` (with loops: at the end of every round; a repeating
// call of 0 seconds runs once a frame).
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

Sequence CreateSequence();

// By target (a transform stands for its game object). Each returns how many tweens it touched.
int Kill(const Object& target, bool complete = false);
int Complete(const Object& target);
int Pause(const Object& target);
int Play(const Object& target);
bool IsTweening(const Object& target);  ///< any active tween that is not paused or finished
int KillAll(bool complete = false);

}  // namespace Tweens

}  // namespace grocer
