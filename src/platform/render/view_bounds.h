// View bounds: where a camera looking down at the store stands so that its view stays over the
// store's floor. Walking to a wall then brings the wall to the screen's edge instead of showing
// the pavement beyond it; a floor smaller than the view is shown in the middle of the screen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/virtual_camera.h"

namespace grocer {

// How far up the screen (-1 .. 1) the bounds' far edge may come, and how far down their near edge
// may go: the top quarter may show the far floor past them (it is small there, under the HUD),
// and the bottom band, where the advert banner stands (and, on a portrait screen, the HUD's
// buttons), the floor before them.
inline constexpr float kViewFarLine = 0.5f;
inline constexpr float kViewNearLine = -0.7f;

// A rectangle of the floor (the plane y = 0): world x in .x, world z in .y.
struct FloorRect {
  glm::vec2 min{0}, max{0};
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

// `pose`'s position moved along the world's x and z, as little as it takes for a screen of
// `aspect` (width / height) to show no floor beyond `bounds`: sideways along the floor's row
// through `focus` (what the camera follows: the rows around the player are the ones they reach),
// and down the column through it between the near and far lines above. A view wider than the
// bounds shows them in the middle; one deeper than them keeps their near edge on the near line,
// the space left over going to the top, where the far floor is small and the HUD stands. A camera
// that does not look down at the floor stays where it is.
glm::vec3 KeepViewOver(const CameraPose& pose, float aspect, const FloorRect& bounds, glm::vec3 focus);

}  // namespace grocer
