// QueryBox: the box a search of the walkable area covers (a spot's reach around it), cut down to
// the tiles that exist. Detour walks every tile cell such a box covers, built or not, so a spawn
// point's 500-unit reach visited tens of thousands of empty cells to find the floor beside it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/shape.h"

namespace grocer {

struct QueryBox {
  glm::vec3 center{0};
  glm::vec3 halfExtents{0};  ///< world units from the centre to each face
};

// On each axis where the box reaches past `tiles` (the bounds of every built tile and of the
// cells they stand in) by more than twice `margin` on both sides, the box is cut to `tiles`
// widened by `margin`; other axes stay exactly as given. Every tile clamps a search to its own
// bounds before looking at its polygons, and a cut face still lies beyond every tile, so a
// search with the cut box finds the same polygons in the same order.
QueryBox NarrowQueryBox(const glm::vec3& center, const glm::vec3& halfExtents, const Aabb& tiles, float margin);

}  // namespace grocer
