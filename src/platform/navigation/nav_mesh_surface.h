// NavMeshSurface: one store stage's walkable area, baked from the colliders below it: floors
// marked walkable ("navigation": "Walkable") are ground, every other solid collider (shelves,
// walls, counters) is cut out with its top, triggers and moving things are ignored. It bakes the
// first time it is switched on, or when BuildNavMesh is called (the stage's run-time rebake);
// the last surface baked or switched on is the one agents walk on.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/navigation/nav_mesh_data.h"

namespace grocer {

enum class CollectObjects {
  Children,  ///< colliders of this object and everything below it
  All,       ///< every collider of the scene
};

class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  float agentRadius = 0.5f;    ///< world units: the mesh keeps this far from walls and shelves
  float agentHeight = 2;       ///< world units: headroom needed
  float agentClimb = 0.4f;     ///< world units: highest step walked up
  float agentSlope = 45;       ///< degrees: steepest walkable ground
  float cellSize = 0.2f;       ///< world units across one voxel; smaller is finer and slower
  float cellHeight = 0.1f;     ///< world units up one voxel
  int tileSize = 32;           ///< voxels across one tile; carving rebuilds whole tiles
  int maxObstacles = 256;      ///< carving obstacles at once
  CollectObjects collectObjects = CollectObjects::Children;
  int layerMask = -1;         ///< layers whose colliders are baked, by bit
  bool bakeOnEnable = true;   ///< bake when first switched on without a mesh

  // Bakes now from the colliders as they stand; false (and a logged message naming the object)
  // when nothing walkable was found. The surface becomes the active one if it is switched on.
  bool BuildNavMesh();
  // Makes this surface's mesh the one agents walk on (it must be baked and switched on).
  void Activate();

  NavMeshBuildSettings Settings() const;
  bool hasNavMesh() const { return data_ != nullptr; }
  NavMeshData* data() const { return data_.get(); }
  const std::string& lastError() const { return lastError_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<NavMeshData> data_;
  std::string lastError_;
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::CollectObjects, "Children", "All");
