// WorldResolution: how many pixels the 3D world is drawn with. A phone's browser shows the page at
// two or three pixels per point and draws WebGL on the CPU when it has no GPU to hand, where each
// pixel of the lit pass costs; so the world may be drawn at a capped number of pixels and stretched
// to the screen, while the interface is drawn over it at the screen's own resolution.
#pragma once

#include <cstdint>

namespace grocer {

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The world's size for a screen of `screen` pixels: the screen's own when `pixelBudget` is 0 or
// the screen holds no more than that, else the screen scaled evenly down to about `pixelBudget`
// pixels (never below one pixel a side).
PixelSize WorldResolution(PixelSize screen, int64_t pixelBudget);

}  // namespace grocer
