/*
 * Supplies the geometry for nested interface rectangles: LocalRect sizes an element around its
 * pivot, PivotInParent places that pivot in the parent, and UIAffine chains such steps into one
 * map.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/component_type.h"

namespace grocer {

UIAffine UIAffine::Then(const UIAffine& inner) const {
  return {ApplyVector(inner.xAxis), ApplyVector(inner.yAxis), Apply(inner.origin)};
}

bool UIAffine::Invert(UIAffine& out) const {
  float det = Determinant();
  // On failure `out` is left untouched.
  if (std::abs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  // `out` must be a different object, since xAxis is read again after out.xAxis is written.
  out.xAxis = glm::vec2(yAxis.y, -xAxis.y) * inv;
  out.yAxis = glm::vec2(-yAxis.x, xAxis.x) * inv;
  out.origin = -(out.xAxis * origin.x + out.yAxis * origin.y);
  return true;
}

UIAffine UIAffine::Rotate(float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {{c, s}, {-s, c}, {0, 0}};
}

UIRect UIRect::Intersect(const UIRect& o) const {
  UIRect r{glm::max(min, o.min), glm::min(max, o.max)};
  // Rectangles that don't overlap give a zero-size result instead of a negative one.
  r.max = glm::max(r.max, r.min);
  return r;
}

UIRect RectTransform::LocalRect(glm::vec2 parentSize) const {
  // Anchors 0 to 1 in a 1080-wide parent with sizeDelta -40 give 1040, which a 0.5 pivot spreads
  // over -520..520.
  glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  UIRect r;
  r.min = -size * pivot;
  r.max = r.min + size;
  return r;
}

glm::vec2 RectTransform::PivotInParent(const UIRect& parent) const {
  glm::vec2 lo = parent.min + anchorMin * parent.size();
  glm::vec2 hi = parent.min + anchorMax * parent.size();
  return lo + (hi - lo) * pivot + anchoredPosition;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace grocer

using grocer::RectTransform;

GROCER_COMPONENT(RectTransform, t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
  t.Method("Stretch", &RectTransform::Stretch);
}
