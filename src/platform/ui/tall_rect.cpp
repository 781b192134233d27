#include "platform/ui/tall_rect.h"

#include "platform/component_type.h"

namespace grocer {

void TallRect::ApplyTo(RectTransform& r) const {
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = anchoredPosition;
  r.sizeDelta = sizeDelta;
}

}  // namespace grocer

using grocer::TallRect;

GROCER_COMPONENT(TallRect, t) {
  t.Field("tallerThan", &TallRect::tallerThan);
  t.Field("anchorMin", &TallRect::anchorMin);
  t.Field("anchorMax", &TallRect::anchorMax);
  t.Field("pivot", &TallRect::pivot);
  t.Field("anchoredPosition", &TallRect::anchoredPosition);
  t.Field("sizeDelta", &TallRect::sizeDelta);
}
