#include "platform/ui/landscape_rect.h"

#include "platform/component_type.h"

namespace grocer {

void LandscapeRect::ApplyTo(RectTransform& r) const {
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = anchoredPosition;
  r.sizeDelta = sizeDelta;
}

}  // namespace grocer

using grocer::LandscapeRect;

GROCER_COMPONENT(LandscapeRect, t) {
  t.Field("anchorMin", &LandscapeRect::anchorMin);
  t.Field("anchorMax", &LandscapeRect::anchorMax);
  t.Field("pivot", &LandscapeRect::pivot);
  t.Field("anchoredPosition", &LandscapeRect::anchoredPosition);
  t.Field("sizeDelta", &LandscapeRect::sizeDelta);
  t.Field("scale", &LandscapeRect::scale);
}
