#include "platform/debug_geometry.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <glm/mat3x3.hpp>

#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/debug_lines.h"

namespace grocer {

namespace {

constexpr Color kTrigger{0.2f, 0.9f, 0.3f};
constexpr Color kSolid{1.0f, 0.55f, 0.1f};
constexpr Color kController{0.2f, 0.5f, 1.0f};
constexpr Color kObstacle{0.95f, 0.15f, 0.15f};
constexpr Color kPath{1.0f, 0.95f, 0.2f};
constexpr Color kMeshEdge{0.1f, 0.35f, 0.45f};
constexpr float kLift = 0.02f;  // world units: the mesh drawn just above the floor
constexpr int kCircleSegments = 16;

// Area 0 has a fixed colour. Others sample three sine waves about a third of a turn apart, so the
// same number gives the same colour on each run: area 1 has h = 0.37 and comes out near (0.87,
// 0.02, 0.62).
Color AreaColor(int area) {
  if (area == 0) return {0.2f, 0.7f, 0.9f, 0.35f};
  float h = static_cast<float>(area) * 0.37f;
  return {0.5f + 0.5f * std::sin(h * 6.28f), 0.5f + 0.5f * std::sin(h * 6.28f + 2.1f),
          0.5f + 0.5f * std::sin(h * 6.28f + 4.2f), 0.35f};
}

void AddBox(DebugGeometry& g, const glm::vec3& c, const glm::quat& q, const glm::vec3& half, Color color) {
  glm::mat3 axes = glm::mat3_cast(q);
  glm::vec3 corner[8];
  // The three bits of i choose the sign along each local axis: corner 5 (binary 101) is +x, -y,
  // +z.
  for (int i = 0; i < 8; ++i)
    corner[i] = c + axes[0] * ((i & 1) ? half.x : -half.x) + axes[1] * ((i & 2) ? half.y : -half.y) +
                axes[2] * ((i & 4) ? half.z : -half.z);
  // An edge joins two corners that differ in one bit. Starting only from the corner where that bit
  // is clear gives the 12 edges once each.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) g.lines.push_back({corner[i], corner[i | bit], color});
}

// u and v span the circle's plane; they need to be perpendicular unit vectors for r to be the true
// radius.
void AddCircle(DebugGeometry& g, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, float r, Color color) {
  for (int i = 0; i < kCircleSegments; ++i) {
    float a0 = 6.2831853f * i / kCircleSegments, a1 = 6.2831853f * (i + 1) / kCircleSegments;
    g.lines.push_back({c + (u * std::cos(a0) + v * std::sin(a0)) * r, c + (u * std::cos(a1) + v * std::sin(a1)) * r, color});
  }
}

void AddShape(DebugGeometry& g, const Shape& s, Color color) {
  if (s.kind == Shape::Kind::Box) {
    AddBox(g, s.center, s.rotation, s.halfExtents, color);
    return;
  }
  // What is not a box is drawn as a capsule: the segment a to b, thickened by the radius.
  glm::vec3 axis = s.b - s.a;
  float len = glm::length(axis);
  // Dividing by a near-zero length would give NaNs, so a capsule with no length takes the up
  // direction as its axis.
  glm::vec3 w = len > 1e-5f ? axis / len : glm::vec3(0, 1, 0);
  // The cross product with up shrinks to nothing as the axis becomes vertical, so steep axes use
  // world x instead.
  glm::vec3 u = std::abs(w.y) < 0.9f ? glm::normalize(glm::cross(w, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
  glm::vec3 v = glm::cross(w, u);
  for (const glm::vec3& end : {s.a, s.b}) AddCircle(g, end, u, v, s.radius, color);
  // With both ends together the shape is a sphere: the ring already drawn and these two make three
  // perpendicular circles.
  if (len <= 1e-5f) {
    AddCircle(g, s.a, u, w, s.radius, color);
    AddCircle(g, s.a, v, w, s.radius, color);
    return;
  }
  for (const glm::vec3& side : {u, -u, v, -v}) g.lines.push_back({s.a + side * s.radius, s.b + side * s.radius, color});
  AddCircle(g, s.a, u, w, s.radius, color);
  AddCircle(g, s.b, u, w, s.radius, color);
}

void AddNavMesh(DebugGeometry& g, const dtNavMesh& mesh) {
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // A tile slot without a header holds no tile.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections are stored as polygons too, but have no surface to fill.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      auto vert = [&](int i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        return glm::vec3(v[0], v[1] + kLift, v[2]);
      };
      Color fill = AreaColor(poly.getArea());
      // Detour polygons are convex, so a fan from vertex 0 covers them: a quad gives (0, 1, 2) and
      // (0, 2, 3).
      for (int i = 2; i < poly.vertCount; ++i) g.triangles.push_back({vert(0), vert(i - 1), vert(i), fill});
      for (int i = 0; i < poly.vertCount; ++i) g.lines.push_back({vert(i), vert((i + 1) % poly.vertCount), kMeshEdge});
    }
  }
}

// The renderer's debug view pulls our geometry each rendered frame.
[[maybe_unused]] const bool kDebugSource = [] {
  DebugLines::AddSource([] {
    DebugGeometry g = CollectDebugGeometry();
    for (const auto& line : g.lines) DebugLines::Add(line.a, line.b, line.color);
  });
  return true;
}();

}  // namespace

DebugGeometry CollectDebugGeometry(const DebugGeometryOptions& options) {
  DebugGeometry g;
  NavigationWorld& nav = NavigationWorld::Instance();
  if (options.navMesh)
    if (NavMeshData* data = nav.activeData()) AddNavMesh(g, *data->navMesh());
  if (options.colliders)
    for (Collider* c : PhysicsWorld::Instance().colliders()) {
      if (!c->IsLive()) continue;
      Color color = dynamic_cast<CharacterController*>(c) ? kController : c->isTrigger() ? kTrigger : kSolid;
      AddShape(g, c->worldShape(), color);
    }
  if (options.obstacles)
    for (NavMeshObstacle* o : nav.obstacles()) {
      glm::vec3 c, half;
      float yaw;
      o->WorldBox(c, half, yaw);
      AddBox(g, c, glm::angleAxis(yaw, glm::vec3(0, 1, 0)), half, kObstacle);
    }
  if (options.agentPaths)
    for (NavMeshAgent* a : nav.agents()) {
      std::vector<glm::vec3> corners = a->PathCorners();
      for (size_t i = 1; i < corners.size(); ++i)
        g.lines.push_back({corners[i - 1] + glm::vec3(0, kLift * 2, 0), corners[i] + glm::vec3(0, kLift * 2, 0), kPath});
    }
  return g;
}

}  // namespace grocer
