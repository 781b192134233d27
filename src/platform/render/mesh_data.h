// MeshData: the low-poly shapes the store is built from (boxes for crates and shelves, cylinders
// for tills and posts, capsules for people...). Generated once on the CPU and cached; the
// renderer uploads each one once and draws every copy of it instanced.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/field_names.h"

namespace grocer {

enum class MeshKind { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Plane, Quad };

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Triangles wind counter-clockwise seen from outside: cross(b - a, c - a) points outwards.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};

  size_t triangleCount() const { return indices.size() / 3; }
  void ComputeBounds();
};

// What a mesh renderer asks for. Box, cylinder, cone, sphere, plane and quad are unit shapes that
// the renderer scales to `size`, so all of them share one mesh whatever their dimensions; the
// rounded box and the capsule keep their roundings round, so they are built at their size.
struct MeshShape {
  MeshKind kind = MeshKind::Box;
  glm::vec3 size{1};         ///< world units: the shape's bounding box
  float radius = 0.1f;       ///< world units: corner radius of a rounded box
  int segments = 0;          ///< around the axis; 0 = the shape's default

  bool IsUnitShape() const;
  // The dimensions the mesh itself is built with (unit shapes: 1).
  MeshShape MeshKey() const;
  // The scale the renderer applies to the cached mesh to reach `size`.
  glm::vec3 RenderScale() const;
  std::string KeyString() const;
};

namespace meshgen {
MeshData Box(glm::vec3 size);
MeshData RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments = 3);
MeshData Cylinder(float radius, float height, int segments = 16);
MeshData Cone(float radius, float height, int segments = 16);
MeshData Sphere(float radius, int segments = 16, int rings = 10);
MeshData Capsule(float radius, float height, int segments = 16, int capRings = 4);
MeshData Plane(float width, float depth);  ///< faces +Y
MeshData Quad();                           ///< unit square in XY, faces -Z (towards a camera looking +Z)
}  // namespace meshgen

// Builds (once) and hands out the mesh for a shape. Meshes live as long as the program.
const MeshData& GetMesh(const MeshShape& shape, uint32_t* id = nullptr);
const MeshData& MeshById(uint32_t id);

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::MeshKind, "box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "plane", "quad");
