// NavMeshData: one baked walkable area of the store: a tiled Detour mesh kept in a tile cache,
// so that obstacles (a crate stack, a closed-off aisle) carve it and are carved back out at run
// time by rebuilding only the tiles they touch. Baked from floor boxes (walkable ground) and the
// shelves, walls and counters standing on them (cut out with their tops).
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/shape.h"

namespace grocer {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    ///< world units: the mesh keeps this far from walls
  float agentHeight = 2;       ///< world units: headroom needed
  float agentClimb = 0.4f;     ///< world units: highest step walked up
  float agentSlope = 45;       ///< degrees: steepest walkable ground
  float cellSize = 0.2f;       ///< world units across one voxel [Limit: > 0]
  float cellHeight = 0.1f;     ///< world units up one voxel [Limit: > 0]
  int tileSize = 32;           ///< voxels across one tile [Limit: 8..200]
  int maxObstacles = 256;      ///< carving boxes at once [Limit: 1..kMaxNavObstacles]
};

// What one bake may take. The tile cache and the mesh are sized for the whole area up front, so
// an area far beyond the store's (~30 x 20 units, 20 tiles) would ask for gigabytes at once.
inline constexpr long long kMaxNavTiles =
    4096;  ///< tiles across the area (the mesh numbers 4 layers of each in 14 bits)
inline constexpr long long kMaxNavCells = 4 << 20;  ///< voxel columns across the area: 400 x 400 units at 0.2
inline constexpr int kMaxNavAgentVoxels = 255;      ///< an agent's radius, height or climb, in voxels
inline constexpr int kMaxNavObstacles = 4096;       ///< carving boxes a surface may be set up for

// What is wrong with baking `walkable` (the bounds of the walkable ground) with `settings`, or ""
// when it can be baked within the limits above.
std::string NavBakeProblem(const Aabb& walkable, const NavMeshBuildSettings& settings);

struct NavMeshSource {
  Shape shape;
  bool walkable = false;  ///< false: an obstacle cut out of the mesh
  int area = 0;           ///< area index of walkable ground [Limit: 0..15]
};

class NavMeshData {
 public:
  ~NavMeshData();

  // Bakes the sources; null (and `error` set) when there is nothing walkable or Detour refuses.
  static std::unique_ptr<NavMeshData> Build(const std::vector<NavMeshSource>& sources,
                                            const NavMeshBuildSettings& settings, std::string& error);

  dtNavMesh* navMesh() const { return navMesh_; }
  const dtNavMeshQuery* query() const { return query_; }
  dtNavMeshQuery* query() { return query_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  int tileCount() const;
  // Bounds of every built tile and of the cells they stand in; null while no tile is built.
  const Aabb* tileBounds() const { return hasTiles_ ? &tileBounds_ : nullptr; }
  float tileWidth() const { return settings_.cellSize * static_cast<float>(settings_.tileSize); }  ///< world units

  // Carving boxes (world centre, half sizes and turn about the vertical axis). The mesh changes
  // when Update runs: the touched tiles are rebuilt then.
  dtObstacleRef AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians);
  void RemoveObstacle(dtObstacleRef ref);
  // Rebuilds tiles for obstacle changes; true when any tile changed.
  bool Update();
  // Changes whenever the walkable polygons may have changed (a bake, a carve brought in), and
  // no two meshes share one: a question asked of the mesh has the same answer while it stays.
  uint64_t changeStamp() const { return changeStamp_; }

 private:
  NavMeshData() = default;
  struct Processes;
  void MeasureTiles();
  static uint64_t NextChangeStamp();

  NavMeshBuildSettings settings_;
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtTileCache* tileCache_ = nullptr;
  std::unique_ptr<Processes> processes_;
  bool obstaclesChanged_ = false;
  Aabb tileBounds_;
  bool hasTiles_ = false;
  uint64_t changeStamp_ = NextChangeStamp();
};

}  // namespace grocer
