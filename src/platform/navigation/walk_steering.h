// WalkSteering: how a scripted run steers the shopkeeper to an object ("walkto Store/Shelf1"):
// the path on the walkable area from the player to the reachable point nearest the object, the
// way to push the joystick towards the path's next turn, and whether the player is there. The
// player walks camera-relative, so the joystick direction depends on the view's yaw.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace grocer {

class GameObject;

struct WalkSteering {
  glm::vec3 worldDirection{0};  ///< unit and level; zero once there or when there is no way
  glm::vec2 stick{0};           ///< the joystick deflection that walks that way in the current view
  glm::vec3 goal{0};            ///< the reachable point walked to
  float remainingDistance = 0;  ///< world units along the path
  bool reached = false;
  bool onMesh = false;          ///< false: no walkable area, the direction is a straight line
};

// One frame's steering from `walker` towards `target`; `reach` is how close (world units, level
// distance) to the goal counts as there.
WalkSteering SteerTowards(const GameObject& walker, const GameObject& target, float reach = 0.35f);
// The same towards a world point (for places that several objects share a name at).
WalkSteering SteerTowards(const GameObject& walker, const glm::vec3& to, float reach = 0.35f);

// The joystick and the world: pushing the stick up walks away from the camera. `yawDegrees` is
// the view's turn about the vertical axis (0: looking along +z, screen right = +x).
glm::vec3 WorldDirectionFromStick(const glm::vec2& stick, float yawDegrees);
glm::vec2 StickFromWorldDirection(const glm::vec3& direction, float yawDegrees);
// The main camera's yaw in degrees; 0 when there is no camera.
float ViewYawDegrees();

}  // namespace grocer
