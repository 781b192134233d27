// ShapedRect: the place an element takes instead of its RectTransform's on a screen of some
// shape (LandscapeRect for a wide canvas, TallRect for a very tall one): its anchors, pivot,
// place and size there.
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

class ShapedRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  // Gives `rect` this shape's anchors, pivot, place and size.
  void ApplyTo(RectTransform& rect) const;

  // The place's fields, under the names a scene gives them, for a shape's own type.
  template <class T>
  static void AddFields(TypeBuilder<T>& t) {
    t.Field("anchorMin", &ShapedRect::anchorMin);
    t.Field("anchorMax", &ShapedRect::anchorMax);
    t.Field("pivot", &ShapedRect::pivot);
    t.Field("anchoredPosition", &ShapedRect::anchoredPosition);
    t.Field("sizeDelta", &ShapedRect::sizeDelta);
  }
};

}  // namespace grocer
