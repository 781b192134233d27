// PaintableMask: a paintable patch of floor (a dirt spot's cleaning mask). While it is active, a
// brush that touches it (the mop, later the vacuum) paints its cells; it counts the painted share
// and raises `insideThreshold` once when that share passes `threshold`. Clearing wipes the paint
// and arms the event again. The patch lies on the object's local XZ plane, centred on it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/paint/paint_mask.h"

namespace grocer {

class PaintableMask : public Component {
 public:
  int resolution = 64;          ///< cells per side [Limit: 1 .. 1024]
  glm::vec2 size{1, 1};         ///< local units across x and z, before the object's scale
  float threshold = 0.8f;       ///< 0..1 painted share at which `insideThreshold` fires
  float touchHeight = 0.5f;     ///< world units above or below the patch a brush still paints

  Event<> insideThreshold;      ///< the painted share passed `threshold` (once until cleared)

  void Awake() override;
  void OnDisable() override;
  void OnEnable() override;
  ~PaintableMask() override;

  void Activate();
  void Deactivate();
  void Clear();
  bool IsActive() const { return active_; }

  // Paints where a round brush of `radius` world units at `worldPoint` covers the patch; nothing
  // when the mask is inactive or the brush is too far above or beside it. Returns cells painted.
  int Paint(const glm::vec3& worldPoint, float radius);

  float PaintedShare() const { return mask_.PaintedShare(); }
  bool ThresholdReached() const { return reached_; }
  PaintMask& mask() { return mask_; }
  const PaintMask& mask() const { return mask_; }

  // The masks a brush may paint this frame, in the order they were activated.
  static const std::vector<PaintableMask*>& AllActive();

  void Describe(nlohmann::json& out) const override;

 private:
  void Listed(bool listed);
  PaintMask mask_;
  bool active_ = false;
  bool reached_ = false;
};

}  // namespace grocer
