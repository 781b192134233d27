/*
 * Ties a paint grid to an object in the scene and keeps the shared list of masks that brushes
 * walk. A mask is listed while it is both activated and enabled, so the enable callbacks,
 * Activate, Deactivate and the destructor all go through Listed. Paint turns a world-space brush
 * into patch coordinates, stamps the grid and raises the event at the threshold.
 */
#include "platform/paint/paintable_mask.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace grocer {

namespace {
std::vector<PaintableMask*>& ActiveMasks() {
  static std::vector<PaintableMask*> list;
  return list;
}
}  // namespace

const std::vector<PaintableMask*>& PaintableMask::AllActive() { return ActiveMasks(); }

// The grid is sized here once; a later change of `resolution` does not reach it.
void PaintableMask::Awake() { mask_ = PaintMask(resolution); }

void PaintableMask::Listed(bool listed) {
  // Erasing first keeps a mask from being listed twice; listing it again moves it to the end.
  std::erase(ActiveMasks(), this);
  if (listed) ActiveMasks().push_back(this);
}

void PaintableMask::OnEnable() { Listed(active_); }
void PaintableMask::OnDisable() { Listed(false); }
PaintableMask::~PaintableMask() { Listed(false); }

void PaintableMask::Activate() {
  if (active_) return;
  active_ = true;
  // A disabled mask only remembers that it is active; OnEnable lists it later.
  if (enabled() && gameObject().activeInHierarchy()) Listed(true);
}

void PaintableMask::Deactivate() {
  active_ = false;
  Listed(false);
}

void PaintableMask::Clear() {
  mask_.Clear();
  reached_ = false;
}

int PaintableMask::Paint(const glm::vec3& worldPoint, float radius) {
  if (!active_ || !(radius > 0)) return 0;
  const Transform& t = transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::vec2 across(size.x * scale.x, size.y * scale.z);  // world units
  if (across.x <= 0 || across.y <= 0) return 0;
  const glm::vec3 local = t.InverseTransformPoint(worldPoint);
  if (std::abs(local.y * scale.y) > touchHeight) return 0;
  const float u = local.x / size.x + 0.5f, v = local.z / size.y + 0.5f;
  // A radius of 0.5 on a patch 2 by 1 world units gives ru = 0.25 and rv = 0.5: an ellipse here, a
  // circle in the world.
  const float ru = radius / across.x, rv = radius / across.y;
  if (u < -ru || u > 1 + ru || v < -rv || v > 1 + rv) return 0;
  const int added = mask_.Stamp(u, v, ru, rv);
  if (added > 0 && !reached_ && mask_.PaintedShare() >= threshold) {
    // Set before the listeners run, so one that calls Clear leaves the event armed, and one that
    // paints does not raise it twice.
    reached_ = true;
    insideThreshold.Invoke();
  }
  return added;
}

void PaintableMask::Describe(nlohmann::json& out) const {
  out["paint"] = {{"active", active_}, {"share", mask_.PaintedShare()}};
}

}  // namespace grocer

using grocer::PaintableMask;
GROCER_COMPONENT(PaintableMask, t) {
  t.Field("resolution", &PaintableMask::resolution);
  t.Field("size", &PaintableMask::size);
  t.Field("threshold", &PaintableMask::threshold);
  t.Field("touchHeight", &PaintableMask::touchHeight);
  t.Method("Activate", &PaintableMask::Activate);
  t.Method("Deactivate", &PaintableMask::Deactivate);
  t.Method("Clear", &PaintableMask::Clear);
}
