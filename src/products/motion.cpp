/*
 * Computes eased positions, rotations, scales and plain numbers frame by frame. The movements wait
 * out their delay first and read the start value only then, so they begin from wherever the target
 * stands at that moment. Progress is taken from elapsed time on the chosen clock, not counted in
 * frames, so a slow frame makes a bigger step instead of a longer movement. The target is checked
 * again after each wait, because it may be destroyed in between.
 */
#include "products/motion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/time.h"

namespace grocer::motion {

float Linear(float t) { return t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutSine(float t) { return -(std::cos(glm::pi<float>() * t) - 1) / 2; }
float OutBack(float t) {
  // c3 is c1 + 1 so that the curve starts at 0: at t 0 it gives 1 - 2.70158 + 1.70158. It passes
  // the end by up to about a tenth (t 0.5 gives about 1.09) and settles at 1.
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

EaseFn EaseByName(const std::string& name) {
  if (name == "Linear") return Linear;
  if (name == "InOutSine") return InOutSine;
  if (name == "OutBack") return OutBack;
  return OutQuad;
}

glm::vec3 JumpPoint(const glm::vec3& from, const glm::vec3& to, float height, int jumps, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  glm::vec3 p = from + (to - from) * t;
  if (jumps < 1 || height == 0) return p;
  float hop = t * static_cast<float>(jumps);
  float u = hop - std::floor(hop);
  if (t >= 1) u = 0;
  // The factor 4 makes the peak of a hop equal to height at u 0.5. With two jumps, t 0.25 gives
  // hop 0.5 and so the top of the first hop.
  p.y += 4 * height * u * (1 - u);
  return p;
}

namespace {

double Now(bool realtime) { return realtime ? Time::unscaledTime : Time::time; }

Wait::Awaiter Pause(float seconds, bool realtime) {
  return realtime ? Wait::Realtime(seconds) : Wait::Seconds(seconds);
}

// Progress 0..1 of a movement that began at `start`.
float Progress(double start, const Options& o) {
  // A duration of zero or less counts as finished, which avoids the division and lets a movement
  // reach its end in its first pass.
  if (o.seconds <= 0) return 1;
  return static_cast<float>(std::clamp((Now(o.realtime) - start) / o.seconds, 0.0, 1.0));
}

}  // namespace

Routine Jump(Ref<Transform> target, glm::vec3 to, float height, Options o, std::function<void()> landed) {
  if (o.delay > 0) co_await Pause(o.delay, o.realtime);
  if (!target) co_return;
  glm::vec3 from = o.local ? target->localPosition() : target->position();
  double start = Now(o.realtime);
  for (;;) {
    if (!target) co_return;
    float t = Progress(start, o);
    // With both ends at zero, JumpPoint returns just the arc. The arc follows plain time while the
    // line is eased: with OutQuad at t 0.5 the target is at the top of the hop but already 75% of
    // the way.
    glm::vec3 p = from + (to - from) * o.ease(t) + JumpPoint(glm::vec3(0), glm::vec3(0), height, 1, t);
    if (o.local) target->SetLocalPosition(p);
    else target->SetPosition(p);
    if (t >= 1) break;
    co_await Wait::NextFrame();
  }
  // Skipped when the target vanished on the way, so nothing vital may depend on this call alone.
  if (landed) landed();
}

Routine RotateTo(Ref<Transform> target, glm::quat to, Options o) {
  if (o.delay > 0) co_await Pause(o.delay, o.realtime);
  if (!target) co_return;
  glm::quat from = o.local ? target->localRotation() : target->rotation();
  double start = Now(o.realtime);
  for (;;) {
    if (!target) co_return;
    float t = Progress(start, o);
    glm::quat q = glm::slerp(from, to, o.ease(t));
    if (o.local) target->SetLocalRotation(q);
    else target->SetRotation(q);
    if (t >= 1) break;
    co_await Wait::NextFrame();
  }
}

Routine ScaleTo(Ref<Transform> target, glm::vec3 to, Options o) {
  if (o.delay > 0) co_await Pause(o.delay, o.realtime);
  if (!target) co_return;
  glm::vec3 from = target->localScale();
  double start = Now(o.realtime);
  for (;;) {
    if (!target) co_return;
    float t = Progress(start, o);
    target->SetLocalScale(from + (to - from) * o.ease(t));
    if (t >= 1) break;
    co_await Wait::NextFrame();
  }
}

// Has no target to check: apply must itself cope with its object being gone.
Routine Value(float from, float to, Options o, std::function<void(float)> apply) {
  if (o.delay > 0) co_await Pause(o.delay, o.realtime);
  double start = Now(o.realtime);
  for (;;) {
    float t = Progress(start, o);
    apply(from + (to - from) * o.ease(t));
    if (t >= 1) break;
    co_await Wait::NextFrame();
  }
}

// The offset is added to the resting scale: rest 1 and offset 0.2 swing between 1 and 1.2. The
// loop ends only with its target or its owner.
Routine YoyoScale(Ref<Transform> target, glm::vec3 offset, Options o) {
  if (o.delay > 0) co_await Pause(o.delay, o.realtime);
  if (!target) co_return;
  const glm::vec3 rest = target->localScale();
  double start = Now(o.realtime);
  for (;;) {
    if (!target) co_return;
    double legs = o.seconds > 0 ? (Now(o.realtime) - start) / o.seconds : 0;
    double leg = std::floor(legs);
    float t = o.ease(static_cast<float>(legs - leg));
    // Odd legs run backwards, so the scale has no break where two legs meet: with 0.5 second legs,
    // 0.625 seconds is leg 1, a quarter of the way back.
    if (static_cast<long long>(leg) % 2 == 1) t = 1 - t;
    target->SetLocalScale(rest + offset * t);
    co_await Wait::NextFrame();
  }
}

Routine After(float seconds, std::function<void()> fn) {
  co_await Wait::Seconds(seconds);
  fn();
}

}  // namespace grocer::motion
