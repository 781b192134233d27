// DebugGeometry: what the developer view (--debug-view) draws over the store: the walkable
// area's polygons, every collider's wireframe (zones green, solids orange, the player's capsule
// blue), the carving boxes and the paths agents are walking. Collected fresh on each call; the
// renderer's debug lines take it through a source registered here.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"

namespace grocer {

struct DebugGeometry {
  struct Line {
    glm::vec3 a, b;
    Color color;
  };
  struct Triangle {
    glm::vec3 a, b, c;
    Color color;
  };
  std::vector<Line> lines;
  std::vector<Triangle> triangles;  ///< the walkable area, filled
};

struct DebugGeometryOptions {
  bool navMesh = true;
  bool colliders = true;
  bool agentPaths = true;
  bool obstacles = true;
};

DebugGeometry CollectDebugGeometry(const DebugGeometryOptions& options = {});

}  // namespace grocer
