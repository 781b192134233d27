// The shape generators: every solid is closed, winds counter-clockwise seen from outside with
// normals pointing out, and fills the box it was asked for.
#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace grocer {
namespace {

struct SolidCase {
  const char* name;
  MeshData mesh;
  glm::vec3 halfExtents;
  float volume;           // of the ideal shape
  float volumeTolerance;  // share lost to the facets
};

std::vector<SolidCase> Solids() {
  const float pi = glm::pi<float>();
  return {
      {"box", meshgen::Box({1, 2, 3}), {0.5f, 1, 1.5f}, 6, 1e-5f},
      {"rounded box", meshgen::RoundedBox({2, 1, 1.5f}, 0.2f, 3), {1, 0.5f, 0.75f},
       // the box less what rounding takes off its 12 edges (4 of each straight length) and 8 corners
       3 - (4 - pi) * 0.04f * (1.6f + 0.6f + 1.1f) - (8 - 4.0f / 3 * pi) * 0.008f, 0.02f},
      {"cylinder", meshgen::Cylinder(0.5f, 2, 16), {0.5f, 1, 0.5f}, pi * 0.25f * 2, 0.03f},
      {"cone", meshgen::Cone(1, 3, 24), {1, 1.5f, 1}, pi * 3 / 3, 0.02f},
      {"sphere", meshgen::Sphere(1, 24, 12), {1, 1, 1}, 4.0f / 3 * pi, 0.05f},
      {"capsule", meshgen::Capsule(0.3f, 1.8f, 16, 4), {0.3f, 0.9f, 0.3f}, pi * 0.09f * 1.2f + 4.0f / 3 * pi * 0.027f, 0.05f},
  };
}

TEST(MeshGenerators, SolidsAreClosedOutwardFacingAndFillTheirBounds) {
  for (const SolidCase& c : Solids()) {
    SCOPED_TRACE(c.name);
    const MeshData& m = c.mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 areaSum(0);
    float volume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &v = m.vertices[m.indices[i + 2]];
      glm::vec3 cross = glm::cross(b.position - a.position, v.position - a.position);
      areaSum += cross;
      volume += glm::dot(a.position, glm::cross(b.position, v.position)) / 6;
      // Counter-clockwise seen from outside: the winding agrees with the stored normals.
      if (glm::length(cross) > 1e-7f) {
        for (const MeshVertex* p : {&a, &b, &v}) ASSERT_GT(glm::dot(cross, p->normal), 0) << "triangle " << i / 3;
      }
    }
    // A closed surface encloses: its area vectors cancel out.
    EXPECT_LT(glm::length(areaSum), 1e-3f);
    EXPECT_GT(volume, 0) << "outward winding encloses a positive volume";
    EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(m.boundsMax[axis], c.halfExtents[axis], 1e-4f);
      EXPECT_NEAR(m.boundsMin[axis], -c.halfExtents[axis], 1e-4f);
    }
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
}

TEST(MeshGenerators, APlaneIsOneUpFacingQuadOfItsSize) {
  MeshData m = meshgen::Plane(4, 2);
  ASSERT_EQ(m.triangleCount(), 2u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position, c = m.vertices[m.indices[i + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);
  }
  EXPECT_EQ(m.boundsMin, glm::vec3(-2, 0, -1));
  EXPECT_EQ(m.boundsMax, glm::vec3(2, 0, 1));
}

TEST(MeshCache, ScaledShapesShareOneMeshAndRoundedOnesKeepTheirSize) {
  uint32_t small = 0, big = 0, roundA = 0, roundB = 0;
  GetMesh({MeshKind::Box, {1, 1, 1}, 0, 0}, &small);
  GetMesh({MeshKind::Box, {3, 0.5f, 2}, 0, 0}, &big);
  EXPECT_EQ(small, big);
  const MeshData& a = GetMesh({MeshKind::RoundedBox, {1, 1, 1}, 0.1f, 0}, &roundA);
  const MeshData& b = GetMesh({MeshKind::RoundedBox, {2, 1, 1}, 0.1f, 0}, &roundB);
  EXPECT_NE(roundA, roundB);
  EXPECT_NEAR(a.boundsMax.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.boundsMax.x, 1.0f, 1e-4f);
  EXPECT_EQ(MeshShape({MeshKind::Cylinder, {2, 3, 2}, 0, 0}).RenderScale(), glm::vec3(2, 3, 2));
  EXPECT_EQ(MeshShape({MeshKind::RoundedBox, {2, 3, 2}, 0.1f, 0}).RenderScale(), glm::vec3(1));
}

}  // namespace
}  // namespace grocer
