// RectTransform: where a piece of the interface sits inside its parent's rectangle: anchors
// (fractions of the parent), a pivot, an offset and a size in canvas units. The HUD is laid out
// once for a portrait reference screen and stretches with these rules to any window.
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"

namespace grocer {

// A 2D affine map: p' = origin + xAxis * p.x + yAxis * p.y. Maps an element's local canvas units
// (origin at its pivot, y up) to screen pixels (origin bottom-left, y up).
struct UIAffine {
  glm::vec2 xAxis{1, 0};
  glm::vec2 yAxis{0, 1};
  glm::vec2 origin{0, 0};

  glm::vec2 Apply(glm::vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
  glm::vec2 ApplyVector(glm::vec2 v) const { return xAxis * v.x + yAxis * v.y; }
  UIAffine Then(const UIAffine& inner) const;  ///< this ∘ inner: inner applied first
  bool Invert(UIAffine& out) const;            ///< false when the map is degenerate (scale 0)
  float Determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }

  static UIAffine Translate(glm::vec2 t) { return {{1, 0}, {0, 1}, t}; }
  static UIAffine Scale(glm::vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  static UIAffine Rotate(float radians);
};

// An axis-aligned rectangle in some 2D space.
struct UIRect {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  UIRect Intersect(const UIRect& o) const;
  bool operator==(const UIRect&) const = default;
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};   ///< fraction of the parent rect, (0,0) = bottom-left
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};       ///< fraction of this rect that stays put when it grows
  glm::vec2 anchoredPosition{0, 0};  ///< canvas units from the anchors' pivot point to the pivot
  glm::vec2 sizeDelta{100, 100};     ///< canvas units added to the span of the anchors

  // This element's rect relative to its pivot, for a parent rect of `parentSize` canvas units.
  UIRect LocalRect(glm::vec2 parentSize) const;
  // Where the pivot lands in the parent's rect (`parent` in the parent's own pivot-relative units).
  glm::vec2 PivotInParent(const UIRect& parent) const;

  // Anchors spread over the whole parent with no margins.
  void Stretch();
};

}  // namespace grocer
