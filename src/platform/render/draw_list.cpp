/*
 * Turns renderers into per-copy data and ranges that can each be drawn in one call. BuildDrawList
 * makes one pass that drops invisible things, adds shadows, culls by bounding sphere and files the
 * rest as solid or see-through. Both groups are then sorted and written into a single instance
 * array, where a batch is a mesh id with a first index and a count. That array's order is
 * therefore fixed once the batches exist.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/transform.h"

namespace grocer {

void DrawList::Clear() {
  instances.clear();
  batches.clear();
  shadows.clear();
  sprites.clear();
  culled = 0;
}

size_t DrawList::SolidBatchCount() const {
  return static_cast<size_t>(std::count_if(batches.begin(), batches.end(), [](const DrawBatch& b) { return !b.transparent; }));
}

namespace {

struct Pending {
  uint32_t meshId;
  float sortKey;  // solid: unused; see-through: squared distance to the eye
  InstanceData data;
};

void AddShadow(const MeshRenderer& r, const glm::mat4& shape, const LightingValues& light, DrawList& out) {
  glm::vec3 center(shape[3]);
  // The footprint in the world: the shape's axes as placed (scale and turn included).
  glm::vec3 axisX(shape[0]), axisY(shape[1]), axisZ(shape[2]);
  glm::vec3 unit = r.shape().IsUnitShape() ? glm::vec3(1) : r.LocalSize();
  // Half the world-space height of the turned box: each axis adds the vertical part of its own
  // extent. An upright box 2 high gives 1, and the same box laid on its side gives half its width
  // instead.
  float halfHeight = 0.5f * (std::abs(axisX.y) * unit.x + std::abs(axisY.y) * unit.y + std::abs(axisZ.y) * unit.z);
  float bottom = center.y - halfHeight;
  float height = bottom - light.shadowHeight;
  if (height < -0.5f) return;  // below the floor
  // An object sunk up to 0.5 into the floor still gets a shadow, treated as if it stood on it.
  height = std::max(height, 0.0f);
  glm::vec2 across(glm::length(glm::vec2(axisX.x, axisX.z)) * unit.x, glm::length(glm::vec2(axisZ.x, axisZ.z)) * unit.z);
  if (r.shadowSize > 0) {
    float s = std::max(glm::length(glm::vec3(axisX)) , glm::length(glm::vec3(axisZ))) / std::max(std::max(unit.x, unit.z), 1e-6f);
    across = glm::vec2(r.shadowSize * s);
  } else {
    across = across * 1.15f + glm::vec2(0.25f);
  }
  // Higher objects throw a wider, fainter blob.
  float fade = std::clamp(1.0f - height / 3.0f, 0.25f, 1.0f);
  across *= 1.0f + height * 0.08f;
  // A positive turn about Y takes the X axis towards negative Z, so this angle is the turn's
  // negative and is negated again below.
  float yaw = std::atan2(axisX.z, axisX.x);
  InstanceData d;
  // Read from right to left: size the quad in its own XY plane, lay it flat, turn it with the
  // object, then move it under the object at shadow height.
  d.model = glm::translate(glm::mat4(1), glm::vec3(center.x, light.shadowHeight, center.z)) *
            glm::rotate(glm::mat4(1), -yaw, glm::vec3(0, 1, 0)) *
            glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0)) * glm::scale(glm::mat4(1), glm::vec3(across.x, across.y, 1));
  d.color = glm::vec4(0, 0, 0, light.shadowStrength * fade);
  d.params = glm::vec4(0, 1, 0, 0);  // y = 1: a shadow's falloff
  out.shadows.push_back(d);
}

// The six planes of a world-to-clip projection, pointing inwards (x, y, z: normal; w: offset).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm indexes by column first, so the rows are gathered by hand. A point is inside when each of
  // x, y and z lies between -w and w, which makes the planes the last row plus or minus each other
  // row.
  glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // With unit normals the plane equation gives a distance in world units, which OutOfView compares
  // with a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the view may be
// kept though it can't be seen, which costs a draw but loses nothing.
bool OutOfView(const std::array<glm::vec4, 6>& planes, const glm::vec3& center, float radius) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
  return false;
}

}  // namespace

void BuildDrawList(const std::vector<MeshRenderer*>& renderers, const ViewInfo& view, DrawList& out) {
  out.Clear();
  const LightingValues& light = RenderSettings::Current();
  // Static so that their memory is reused from frame to frame; calls must therefore not overlap.
  static std::vector<Pending> solid, seeThrough;
  solid.clear();
  seeThrough.clear();
  std::array<glm::vec4, 6> planes{};
  if (view.cull) planes = FrustumPlanes(view.viewProj);
  for (MeshRenderer* r : renderers) {
    const Material& m = r->material();
    // A fully faded object casts no shadow either, and is not counted as culled.
    if (m.color().a <= 0.001f) continue;
    glm::mat4 shape = r->WorldShapeMatrix();
    // A shadow can be in view when its caster is not, so it goes first.
    if (r->castShadow) AddShadow(*r, shape, light, out);
    if (view.cull) {
      glm::vec3 unit = r->shape().IsUnitShape() ? glm::vec3(1) : r->LocalSize();
      // Half the diagonal of the scaled box, which holds for any rotation: a 2 by 2 by 1 box gives
      // 1.5.
      float radius = 0.5f * glm::length(glm::vec3(glm::length(glm::vec3(shape[0])) * unit.x, glm::length(glm::vec3(shape[1])) * unit.y,
                                                   glm::length(glm::vec3(shape[2])) * unit.z));
      if (OutOfView(planes, glm::vec3(shape[3]), radius)) {
        ++out.culled;
        continue;
      }
    }
    Pending p{r->MeshId(), 0, {shape, m.color().ToVec4(), glm::vec4(m.emission(), 0, 0, 0)}};
    if (m.transparent()) {
      glm::vec3 d = glm::vec3(shape[3]) - view.position;
      p.sortKey = glm::dot(d, d);
      seeThrough.push_back(p);
    } else {
      solid.push_back(p);
    }
  }
  // Solid copies grouped by mesh, in first-seen order of the mesh, so a batch never splits.
  std::stable_sort(solid.begin(), solid.end(), [](const Pending& a, const Pending& b) { return a.meshId < b.meshId; });
  // Blending needs the far things drawn first, so see-through copies of one mesh share a batch
  // only when they end up next to each other.
  std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Pending& a, const Pending& b) { return a.sortKey > b.sortKey; });
  out.instances.reserve(solid.size() + seeThrough.size());
  auto emit = [&](const std::vector<Pending>& list, bool transparent) {
    for (const Pending& p : list) {
      uint32_t index = static_cast<uint32_t>(out.instances.size());
      out.instances.push_back(p.data);
      // Solid meshes 3, 3, 7 followed by a see-through 7 give three batches: two copies of 3, one
      // solid 7 and one see-through 7. Comparing the flag keeps the last two apart.
      if (!out.batches.empty() && out.batches.back().transparent == transparent && out.batches.back().meshId == p.meshId)
        ++out.batches.back().count;
      else
        out.batches.push_back({p.meshId, index, 1, transparent});
    }
  };
  emit(solid, false);
  emit(seeThrough, true);
  ParticleSystem::CollectSprites(view, out.sprites);
}

}  // namespace grocer
