#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <unordered_map>

namespace grocer {

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // doesn't reach it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

// Rounded boxes and capsules are built at their real size, because stretching a unit mesh would
// distort their round parts.
bool MeshShape::IsUnitShape() const { return kind != MeshKind::RoundedBox && kind != MeshKind::Capsule; }

// Resets the fields that don't change the geometry, so that more shapes share a mesh: boxes of 2
// by 1 by 1 and 3 by 1 by 1 both become the unit box. A field that starts to affect a mesh must be
// kept here, or different shapes would get the same one.
MeshShape MeshShape::MeshKey() const {
  MeshShape key = *this;
  if (IsUnitShape()) key.size = glm::vec3(1);
  if (kind != MeshKind::RoundedBox) key.radius = 0;
  if (kind == MeshKind::Box || kind == MeshKind::Plane || kind == MeshKind::Quad) key.segments = 0;
  return key;
}

glm::vec3 MeshShape::RenderScale() const {
  if (IsUnitShape()) return size;
  if (kind == MeshKind::Capsule) {
    // The capsule mesh is round and as wide as the smaller side, so the wider side is stretched:
    // size (1, 2, 0.5) gives scale (2, 1, 1). The lower limit avoids a division by zero.
    float d = std::max(std::min(size.x, size.z), 1e-6f);
    return {size.x / d, 1, size.z / d};
  }
  return glm::vec3(1);
}

std::string MeshShape::KeyString() const {
  char buf[160];
  // Four decimals make nearly equal sizes share a mesh: 0.50001 and 0.50002 both read 0.5000. The
  // first one asked for is the one built.
  std::snprintf(buf, sizeof buf, "%s %.4f %.4f %.4f %.4f %d", EnumName(kind), size.x, size.y, size.z, radius, segments);
  return buf;
}

namespace meshgen {

namespace {

struct FaceAxes {
  glm::vec3 n, u, v;  // cross(u, v) == n
};
// The order matters: Plane takes entry 2 for its upward face and Quad takes entry 5 for its face
// towards negative Z.
constexpr FaceAxes kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

float Dot(glm::vec3 a, glm::vec3 b) { return glm::dot(a, b); }

// Takes the corners in counter-clockwise order seen from the front and splits the quad along a to
// c.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about Y: one ring per profile point (radius, height, normal in the
// profile plane as (outward, up)). Rings of radius 0 are poles.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;
};

// The profile must run from bottom to top, or the faces would point inwards, and segments must be
// above zero. Neighbouring rings share vertices, so the surface is shaded smoothly along the
// profile.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // The first column is repeated at the end, 19 columns for 18 segments, so the index arithmetic
  // needs no wrap-around.
  const uint32_t cols = static_cast<uint32_t>(segments) + 1;
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      // The remainder gives the repeated column exactly the first one's angle; the cosine and sine
      // of a rounded full turn could leave a hairline gap.
      float theta = glm::two_pi<float>() * static_cast<float>(j % segments) / static_cast<float>(segments);
      float c = std::cos(theta), s = std::sin(theta);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * s}, glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s))});
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      uint32_t a = base + i * cols + j, b = base + (i + 1) * cols + j;
      uint32_t c = base + i * cols + j + 1, d = base + (i + 1) * cols + j + 1;
      // Up the profile, then around: cross(up, around) points away from the axis.
      if (profile[i].radius > 1e-7f) m.indices.insert(m.indices.end(), {a, b, c});
      // Each triangle has one edge along a ring: the first along the lower ring, this one along
      // the upper. At a pole that edge has no length, so the triangle is left out.
      if (profile[i + 1].radius > 1e-7f) m.indices.insert(m.indices.end(), {b, d, c});
    }
}

// Has its own rim vertices with straight up or down normals, so the edge between a cap and the
// side it closes stays sharp.
void Disc(MeshData& m, float radius, float y, bool up, int segments) {
  uint32_t center = static_cast<uint32_t>(m.vertices.size());
  glm::vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int j = 0; j < segments; ++j) {
    float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(theta), y, radius * std::sin(theta)}, n});
  }
  for (int j = 0; j < segments; ++j) {
    uint32_t a = center + 1 + static_cast<uint32_t>(j), b = center + 1 + static_cast<uint32_t>((j + 1) % segments);
    // Growing angles run from X towards Z, which is clockwise seen from above, so the upper cap
    // takes the two rim points in reverse.
    if (up) m.indices.insert(m.indices.end(), {center, b, a});
    else m.indices.insert(m.indices.end(), {center, a, b});
  }
}

}  // namespace

MeshData Box(glm::vec3 size) {
  MeshData m;
  glm::vec3 h = size * 0.5f;
  // Each face gets four vertices of its own, 24 in all, because a shared corner could hold only
  // one normal.
  for (const FaceAxes& f : kFaces) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
      m.vertices.push_back({(f.n + f.u * c.x + f.v * c.y) * h, f.n});
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  m.ComputeBounds();
  return m;
}

MeshData RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments) {
  glm::vec3 h = size * 0.5f;
  // The radius can't exceed half the shortest side: a box of 1 by 1 by 0.2 with radius 0.3 is
  // built with 0.1.
  float r = std::clamp(cornerRadius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r < 1e-5f) return Box(size);
  cornerSegments = std::max(cornerSegments, 1);
  // Grid lines along one axis: the rounded strip at each end is split so that the arc's angle
  // steps evenly (45 degrees per face side), with one flat span between.
  auto lines = [&](float half) {
    // For half 0.5, radius 0.1 and two segments the lines fall at -0.5, -0.441, -0.4, 0.4, 0.441
    // and 0.5.
    std::vector<float> out;
    for (int k = cornerSegments; k >= 0; --k)
      out.push_back(-(half - r) - r * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(cornerSegments)));
    // When the radius takes up the whole half side, both ends of the flat span meet at 0, and a
    // second line there would add quads of no width.
    if (half - r > 1e-6f) out.push_back(half - r);
    for (int k = 1; k <= cornerSegments; ++k)
      out.push_back((half - r) + r * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(cornerSegments)));
    return out;
  };
  glm::vec3 inner = h - glm::vec3(r);
  MeshData m;
  for (const FaceAxes& f : kFaces) {
    std::vector<float> us = lines(Dot(glm::abs(f.u), h)), vs = lines(Dot(glm::abs(f.v), h));
    float nh = Dot(glm::abs(f.n), h);
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (float b : vs)
      for (float a : us) {
        glm::vec3 p = f.n * nh + f.u * a + f.v * b;
        // Each grid point on the sharp box is pulled to the nearest point of the inner box, then
        // pushed out by the radius along the same direction. With half size 0.5 and radius 0.1,
        // the corner (0.5, 0.5, 0.5) goes by (0.4, 0.4, 0.4) to about 0.458 on each axis. Flat
        // areas stay where they are, and neighbouring faces meet because they move the same edge
        // points.
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 dir = p - core;
        glm::vec3 n = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : f.n;
        m.vertices.push_back({core + n * r, n});
      }
    uint32_t cols = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (uint32_t i = 0; i + 1 < cols; ++i)
        AddQuad(m, base + j * cols + i, base + j * cols + i + 1, base + (j + 1) * cols + i + 1, base + (j + 1) * cols + i);
  }
  m.ComputeBounds();
  return m;
}

MeshData Cylinder(float radius, float height, int segments) {
  // Three is the fewest sides that enclose a volume, and it keeps Revolve from dividing by zero.
  segments = std::max(segments, 3);
  MeshData m;
  float y = height * 0.5f;
  Revolve(m, {{radius, -y, {1, 0}}, {radius, y, {1, 0}}}, segments);
  Disc(m, radius, y, true, segments);
  Disc(m, radius, -y, false, segments);
  m.ComputeBounds();
  return m;
}

MeshData Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  float y = height * 0.5f;
  // Perpendicular to the slope, which runs inwards by the radius while it climbs the height:
  // radius 3 and height 4 give (0.8, 0.6). The tip uses the same normal, so it is shaded like the
  // side.
  glm::vec2 n = glm::normalize(glm::vec2(height, radius));
  Revolve(m, {{radius, -y, n}, {0, y, n}}, segments);
  Disc(m, radius, -y, false, segments);
  m.ComputeBounds();
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // Runs from the south pole to the north pole, as Revolve needs.
    float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    // The cosine of a rounded quarter turn is not exactly 0, so the poles are set by hand to close
    // the surface.
    float r = i == 0 || i == rings ? 0 : radius * std::cos(phi);
    profile.push_back({r, radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
  }
  MeshData m;
  Revolve(m, profile, segments);
  m.ComputeBounds();
  return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // A height below twice the radius leaves no straight part, and the result is a sphere.
  float straight = std::max(height - 2 * radius, 0.0f);
  std::vector<ProfilePoint> profile;
  // Lower cap first, then the upper one; the band between their equators becomes the straight
  // wall. Four cap rings give ten profile points, or nine without a wall.
  for (int half = 0; half < 2; ++half) {
    float centerY = half == 0 ? -straight * 0.5f : straight * 0.5f;
    for (int k = 0; k <= capRings; ++k) {
      if (half == 1 && k == 0 && straight < 1e-6f) continue;  // the two equators coincide
      float phi = half == 0 ? -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings)
                            : glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings);
      bool pole = (half == 0 && k == 0) || (half == 1 && k == capRings);
      profile.push_back({pole ? 0 : radius * std::cos(phi), centerY + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
  }
  MeshData m;
  Revolve(m, profile, segments);
  m.ComputeBounds();
  return m;
}

MeshData Plane(float width, float depth) {
  MeshData m;
  // One upward face, with no underside.
  const FaceAxes& f = kFaces[2];
  glm::vec3 h(width * 0.5f, 0, depth * 0.5f);
  for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    m.vertices.push_back({(f.u * c.x + f.v * c.y) * h, f.n});
  AddQuad(m, 0, 1, 2, 3);
  m.ComputeBounds();
  return m;
}

MeshData Quad() {
  MeshData m;
  const FaceAxes& f = kFaces[5];
  for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    m.vertices.push_back({(f.u * c.x + f.v * c.y) * 0.5f, f.n});
  AddQuad(m, 0, 1, 2, 3);
  m.ComputeBounds();
  return m;
}

}  // namespace meshgen

namespace {

// The meshes are held by pointer so that they stay in place when the list grows, since GetMesh
// hands out references to them.
struct MeshCache {
  std::unordered_map<std::string, uint32_t> byKey;
  std::vector<std::unique_ptr<MeshData>> meshes;
};

MeshCache& Cache() {
  static MeshCache cache;
  return cache;
}

MeshData Build(const MeshShape& key) {
  // Zero segments means the default for the kind. A sphere asking for 18 gets the default's 18
  // segments and 10 rings, yet is stored apart because its key differs.
  int seg = key.segments;
  switch (key.kind) {
    case MeshKind::Box: return meshgen::Box(key.size);
    case MeshKind::RoundedBox: return meshgen::RoundedBox(key.size, key.radius, seg > 0 ? seg : 2);
    case MeshKind::Cylinder: return meshgen::Cylinder(0.5f, 1, seg > 0 ? seg : 18);
    case MeshKind::Cone: return meshgen::Cone(0.5f, 1, seg > 0 ? seg : 18);
    case MeshKind::Sphere: return meshgen::Sphere(0.5f, seg > 0 ? seg : 18, seg > 0 ? std::max(seg / 2 + 1, 3) : 10);
    case MeshKind::Capsule: {
      // Built for a round cross-section of the smaller width; the renderer stretches any difference.
      float radius = std::min(key.size.x, key.size.z) * 0.5f;
      return meshgen::Capsule(radius, std::max(key.size.y, 2 * radius), seg > 0 ? seg : 16, 4);
    }
    case MeshKind::Plane: return meshgen::Plane(1, 1);
    case MeshKind::Quad: return meshgen::Quad();
  }
  // A kind the switch doesn't list is drawn as a unit box.
  return meshgen::Box(glm::vec3(1));
}

}  // namespace

const MeshData& GetMesh(const MeshShape& shape, uint32_t* id) {
  MeshShape key = shape.MeshKey();
  // Capsules that differ only in their wider side share a mesh: sizes (1, 2, 0.5) and (0.5, 2, 1)
  // both become (0.5, 2, 0.5), and RenderScale restores the width.
  if (key.kind == MeshKind::Capsule) key.size = glm::vec3(std::min(key.size.x, key.size.z), key.size.y, std::min(key.size.x, key.size.z));
  MeshCache& cache = Cache();
  std::string text = key.KeyString();
  auto it = cache.byKey.find(text);
  if (it == cache.byKey.end()) {
    // Added to the list before the key is recorded, because the id is the position of the newest
    // mesh.
    cache.meshes.push_back(std::make_unique<MeshData>(Build(key)));
    it = cache.byKey.emplace(text, static_cast<uint32_t>(cache.meshes.size() - 1)).first;
  }
  if (id) *id = it->second;
  return *cache.meshes[it->second];
}

const MeshData& MeshById(uint32_t id) {
  // The id must come from GetMesh; release builds that drop asserts don't check it.
  assert(id < Cache().meshes.size());
  return *Cache().meshes[id];
}

}  // namespace grocer
