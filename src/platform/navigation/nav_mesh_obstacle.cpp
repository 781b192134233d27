/*
 * Signs the box on and off the navigation world's obstacle list as it is switched; the carving
 * itself waits until the world next reads WorldBox.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include <cmath>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/navigation/navigation_world.h"

namespace grocer {

void NavMeshObstacle::OnEnable() { NavigationWorld::Instance().AddObstacle(*this); }
void NavMeshObstacle::OnDisable() { NavigationWorld::Instance().RemoveObstacle(*this); }

void NavMeshObstacle::WorldBox(glm::vec3& worldCenter, glm::vec3& halfExtents, float& yaw) const {
  const Transform& t = transform();
  worldCenter = t.TransformPoint(center);
  halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
  glm::vec3 f = t.forward();
  // Only the heading is kept and tilt is dropped: forward (0, 0, 1) gives 0, (1, 0, 0) gives pi/2.
  yaw = std::atan2(f.x, f.z);
}

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(NavMeshObstacle, t) {
  t.Field("center", &NavMeshObstacle::center);
  t.Field("size", &NavMeshObstacle::size);
  t.Field("carving", &NavMeshObstacle::carving);
}
