#include "platform/navigation/query_box.h"

namespace grocer {

QueryBox NarrowQueryBox(const glm::vec3& center, const glm::vec3& halfExtents, const Aabb& tiles, float margin) {
  QueryBox box{center, halfExtents};
  for (int axis = 0; axis < 3; ++axis) {
    // The faces as Detour computes them from a centre and half sizes.
    const float low = center[axis] - halfExtents[axis];
    const float high = center[axis] + halfExtents[axis];
    // Twice the margin: the cut faces land about one margin beyond the tiles, whatever the
    // rounding of the new centre and half size.
    if (!(low < tiles.min[axis] - 2 * margin && high > tiles.max[axis] + 2 * margin)) continue;
    box.center[axis] = (tiles.min[axis] + tiles.max[axis]) * 0.5f;
    box.halfExtents[axis] = (tiles.max[axis] - tiles.min[axis]) * 0.5f + margin;
  }
  return box;
}

}  // namespace grocer
