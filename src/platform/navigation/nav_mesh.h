// NavMesh: questions about the walkable area of the current store stage: the nearest walkable
// point to a spot (where a customer can stand near a shelf), and the path between two points.
// Area masks pick areas by bit (1 << area); area 0 is the plain walkable floor.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace grocer {

struct NavMeshHit {
  glm::vec3 position{0};  ///< the point on the mesh
  glm::vec3 normal{0, 1, 0};
  float distance = 0;     ///< world units from the point asked about
  int area = 0;           ///< area index of the polygon found
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<glm::vec3> corners;  ///< from the start to the end, turning points between
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  float Length() const;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr int WalkableArea = 0;  ///< area index; its mask is 1 << 0

  // The mesh point nearest to `point` (straight-line distance) that lies within `maxDistance`
  // on an area of `areaMask`; false when there is none or no mesh is active.
  static bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
  // A path over areas of `areaMask`. Partial when `to` cannot be reached: it then ends at the
  // reachable point nearest to it. False (status invalid) when `from` is not near the mesh.
  static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
  // Whether a mesh is active (a navigation surface has been baked and is enabled).
  static bool IsReady();
};

}  // namespace grocer
