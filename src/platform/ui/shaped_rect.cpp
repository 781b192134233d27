#include "platform/ui/shaped_rect.h"

namespace grocer {

void ShapedRect::ApplyTo(RectTransform& r) const {
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = anchoredPosition;
  r.sizeDelta = sizeDelta;
}

}  // namespace grocer
