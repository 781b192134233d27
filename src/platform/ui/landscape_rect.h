// LandscapeRect: where an element sits when its canvas is wider than tall. The HUD is laid out
// for a portrait screen; an element that would stand in the way on a landscape one (the quest
// panel across the store's row of signs, the UPGRADES button over its front) gives its anchors,
// pivot, place and size for landscape here, and a scale for the whole element (its children keep
// their portrait layout inside it).
#pragma once

#include "platform/ui/shaped_rect.h"

namespace grocer {

class LandscapeRect : public ShapedRect {
 public:
  float scale = 1;  ///< of the whole element, about its pivot [Limit: > 0]
};

}  // namespace grocer
