// NavMeshObstacle: a box that cuts itself out of the walkable area while it is switched on (a
// stage piece that blocks an aisle, a pallet). Agents whose way it blocks re-route around it.
// Moving it re-carves where it now stands.
#pragma once

#include <DetourTileCache.h>

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace grocer {

class NavMeshData;

class NavMeshObstacle : public Component {
 public:
  glm::vec3 center{0};  ///< world units, in the object's local frame
  glm::vec3 size{1};    ///< world units, before the object's scale
  bool carving = true;  ///< cut out of the mesh; when false the box does not change paths

  void OnEnable() override;
  void OnDisable() override;

  // World placement of the box: centre, half sizes, turn about the vertical axis (radians).
  void WorldBox(glm::vec3& worldCenter, glm::vec3& halfExtents, float& yaw) const;

  // Navigation world use: the carving currently in the active mesh.
  dtObstacleRef carved = 0;
  const NavMeshData* carvedIn = nullptr;
  uint64_t carvedVersion = 0;
  glm::vec3 carvedCenter{0}, carvedSize{0};
  bool carvedFlag = false;
};

}  // namespace grocer
