// LandscapeRect: where an element sits when its canvas is wider than tall. The HUD is laid out
// for a portrait screen; an element that would stand in the way on a landscape one (the quest
// panel across the store's row of signs, the UPGRADES button over its front) gives its anchors,
// pivot, place and size for landscape here, and a scale for the whole element (its children keep
// their portrait layout inside it).
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

class LandscapeRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
  float scale = 1;  ///< of the whole element, about its pivot [Limit: > 0]

  // Gives `rect` the landscape anchors, pivot, place and size.
  void ApplyTo(RectTransform& rect) const;
};

}  // namespace grocer
