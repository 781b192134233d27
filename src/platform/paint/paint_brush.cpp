#include "platform/paint/paint_brush.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/paint/paintable_mask.h"
#include "platform/transform.h"

namespace grocer {

int PaintBrush::PaintAll() {
  const auto& active = PaintableMask::AllActive();
  if (active.empty()) return 0;
  // A mask that passes its threshold may be cleaned and deactivated by its listener at once, so
  // the walk goes over a copy and re-checks each mask.
  const std::vector<PaintableMask*> masks(active.begin(), active.end());
  const glm::vec3 at = transform().position();
  int painted = 0;
  for (PaintableMask* mask : masks) {
    if (std::find(active.begin(), active.end(), mask) == active.end()) continue;
    painted += mask->Paint(at, radius);
  }
  return painted;
}

}  // namespace grocer

using grocer::PaintBrush;
GROCER_COMPONENT(PaintBrush, t) { t.Field("radius", &PaintBrush::radius); }
