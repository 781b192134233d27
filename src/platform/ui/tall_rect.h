// TallRect: where an element sits when its canvas is much taller than wide, as on a phone beyond
// 9:16. A close-up's set fills such a screen's width and leaves height to spare at its bottom;
// an element that belongs by the buttons there (the till's amounts, over its give-back row) gives
// its anchors, pivot, place and size for such a screen here.
#pragma once

#include "platform/ui/shaped_rect.h"

namespace grocer {

// Whether a screen or canvas of `size` (width, height) is taller than `tallerThan` times its width.
inline bool IsTallerThan(glm::vec2 size, float tallerThan) { return size.x > 0 && size.y > tallerThan * size.x; }

class TallRect : public ShapedRect {
 public:
  float tallerThan = 1.9f;  ///< canvas height / width beyond which this place holds [Limit: > 0]

  // Whether a canvas of `size` units is tall enough for this place.
  bool Holds(glm::vec2 size) const { return IsTallerThan(size, tallerThan); }
};

}  // namespace grocer
