#include "platform/render/world_resolution.h"

#include <algorithm>
#include <cmath>

namespace grocer {

PixelSize WorldResolution(PixelSize screen, int64_t pixelBudget) {
  const int64_t pixels = static_cast<int64_t>(screen.width) * static_cast<int64_t>(screen.height);
  if (pixelBudget <= 0 || pixels <= pixelBudget) return screen;
  const double scale = std::sqrt(static_cast<double>(pixelBudget) / static_cast<double>(pixels));
  auto side = [&](int full) { return std::max(1, static_cast<int>(std::lround(full * scale))); };
  return {side(screen.width), side(screen.height)};
}

}  // namespace grocer
