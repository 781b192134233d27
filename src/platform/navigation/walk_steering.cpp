/*
 * Turns a target into one frame's walking direction and joystick push. The target is moved to the
 * nearest walkable point, a path is laid from the walker, and the first corner not yet passed
 * gives the direction; with no path, the straight line serves. Nothing is kept between calls, so a
 * moving target or walker is followed by calling again each frame.
 */
#include "platform/navigation/walk_steering.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/render/camera.h"

namespace grocer {

namespace {

constexpr float kGoalSearch = 50;    // world units searched around the target for a walkable point
constexpr float kCornerSkip = 0.1f;  // world units: a corner this close is already passed

float Level(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec3 LevelDirection(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 d(to.x - from.x, 0, to.z - from.z);
  float len = glm::length(d);
  // Points that coincide on the level give zero instead of a division by almost nothing.
  return len > 1e-5f ? d / len : glm::vec3(0);
}

}  // namespace

glm::vec3 WorldDirectionFromStick(const glm::vec2& stick, float yawDegrees) {
  float a = glm::radians(yawDegrees);
  float c = std::cos(a), s = std::sin(a);
  return {stick.x * c + stick.y * s, 0, -stick.x * s + stick.y * c};
}

// The inverse of WorldDirectionFromStick, so the signs of the two must change together. At yaw 90,
// world +x gives (0, 1), and that stick gives +x back.
glm::vec2 StickFromWorldDirection(const glm::vec3& d, float yawDegrees) {
  float a = glm::radians(yawDegrees);
  float c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.z * s, d.x * s + d.z * c};
}

float ViewYawDegrees() {
  Camera* camera = Camera::main();
  if (!camera) return 0;
  glm::vec3 f = camera->transform().forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;  // looking straight down: no yaw to speak of
  return glm::degrees(std::atan2(f.x, f.z));
}

WalkSteering SteerTowards(const GameObject& walker, const GameObject& target, float reach) {
  return SteerTowards(walker, target.transform().position(), reach);
}

WalkSteering SteerTowards(const GameObject& walker, const glm::vec3& to, float reach) {
  WalkSteering out;
  const glm::vec3 from = walker.transform().position();
  out.goal = to;

  NavMeshHit hit;
  NavMeshPath path;
  if (NavMesh::SamplePosition(to, kGoalSearch, NavMesh::AllAreas, hit) &&
      NavMesh::CalculatePath(from, hit.position, NavMesh::AllAreas, path)) {
    out.onMesh = true;
    // A partial path ends at the reachable point nearest the target: that is the goal then.
    out.goal = path.corners.back();
    // The path may start a little off the walker, so the gap to its first corner is added.
    out.remainingDistance = Level(from, path.corners.front()) + path.Length();
    for (const glm::vec3& corner : path.corners)
      if (Level(from, corner) > kCornerSkip) {
        out.worldDirection = LevelDirection(from, corner);
        break;
      }
  } else {
    out.remainingDistance = Level(from, to);
    out.worldDirection = LevelDirection(from, to);
  }
  // Measured to the goal, not the target: at the end of a partial path this is true though the
  // target is still further off. It comes before the stick is worked out, so arriving zeroes both.
  out.reached = Level(from, out.goal) <= reach;
  if (out.reached) out.worldDirection = glm::vec3(0);
  out.stick = StickFromWorldDirection(out.worldDirection, ViewYawDegrees());
  return out;
}

}  // namespace grocer
