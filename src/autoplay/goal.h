// Goal: one thing the autoplaying player sets out to do, in terms of a person's input: walk to a
// place and stay there a while, mop back and forth over a spot, tap a button or a point of the
// screen, drag across it, or wait. The planner picks goals; the input driver carries them out.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace grocer::autoplay {

enum class GoalKind {
  Wait,       ///< hands off for `seconds`
  Walk,       ///< to `place` (or `point`), then stay for `seconds`
  Mop,        ///< back and forth over `point` for `seconds`
  TapButton,  ///< a tap on the button at `place`, then hands off for `seconds`
  Tap,        ///< a tap at `screen` (pixels, origin bottom-left)
  Drag,       ///< pressed at `screen`, moved to `screenTo` over `seconds`, released
};

struct Goal {
  GoalKind kind = GoalKind::Wait;
  std::string place;         ///< object path walked to or tapped
  glm::vec3 point{0};        ///< world point, used when `usePoint`
  bool usePoint = false;
  glm::vec2 screen{0}, screenTo{0};
  float seconds = 0;         ///< of real frames: stay, mop, drag or wait length
  std::string why;           ///< a few words for the run's log

  bool SameAs(const Goal& other) const {
    return kind == other.kind && place == other.place && usePoint == other.usePoint &&
           (!usePoint || (point.x == other.point.x && point.z == other.point.z));
  }
};

inline Goal WaitFor(float seconds, std::string why) { return {GoalKind::Wait, "", {}, false, {}, {}, seconds, std::move(why)}; }
inline Goal WalkTo(std::string place, float stay, std::string why) {
  return {GoalKind::Walk, std::move(place), {}, false, {}, {}, stay, std::move(why)};
}
inline Goal WalkToPoint(glm::vec3 point, float stay, std::string why) {
  return {GoalKind::Walk, "", point, true, {}, {}, stay, std::move(why)};
}
inline Goal MopAt(glm::vec3 point, float seconds, std::string why) {
  return {GoalKind::Mop, "", point, true, {}, {}, seconds, std::move(why)};
}
// A tap on a button, then hands off for `settle` seconds (a panel sliding open).
inline Goal TapButton(std::string path, std::string why, float settle = 0) {
  return {GoalKind::TapButton, std::move(path), {}, false, {}, {}, settle, std::move(why)};
}
inline Goal TapAt(glm::vec2 screen, std::string why) { return {GoalKind::Tap, "", {}, false, screen, screen, 0, std::move(why)}; }
inline Goal DragAcross(glm::vec2 from, glm::vec2 to, float seconds, std::string why) {
  return {GoalKind::Drag, "", {}, false, from, to, seconds, std::move(why)};
}

}  // namespace grocer::autoplay
