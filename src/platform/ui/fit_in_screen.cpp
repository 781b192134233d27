#include "platform/ui/fit_in_screen.h"

#include <algorithm>

#include "platform/component_type.h"

namespace grocer {

namespace {

struct Placing {
  UIRect rect;
  float scale = 0;
  float moved = 0;
};

// The panel shrunk to fit `room` and moved into it as little as it can.
Placing PlaceIn(const UIRect& room, glm::vec2 size, glm::vec2 centre) {
  const glm::vec2 space = room.size();
  if (space.x <= 0 || space.y <= 0) return {};
  const float scale = std::min({1.0f, space.x / size.x, space.y / size.y});
  const glm::vec2 half = size * scale * 0.5f;
  const glm::vec2 at = glm::clamp(centre, room.min + half, glm::max(room.max - half, room.min + half));
  return {{at - half, at + half}, scale, glm::length(at - centre)};
}

bool Overlaps(const UIRect& a, const UIRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

UIRect FitInScreen::Place(const UIRect& area, const std::vector<UIRect>& kept, glm::vec2 size, glm::vec2 centre,
                          float gap) {
  if (size.x <= 0 || size.y <= 0) return {centre, centre};
  Placing best = PlaceIn(area, size, centre);
  if (std::none_of(kept.begin(), kept.end(), [&](const UIRect& k) { return Overlaps(best.rect, k); })) return best.rect;
  // Each kept rect is passed on one of its four sides: every choice of sides is a room.
  best = {};
  size_t choices = 1;
  for (size_t i = 0; i < kept.size() && choices < (1u << 16); ++i) choices *= 4;
  for (size_t choice = 0; choice < choices; ++choice) {
    UIRect room = area;
    size_t sides = choice;
    for (const UIRect& k : kept) {
      switch (sides % 4) {
        case 0: room.min.y = std::max(room.min.y, k.max.y + gap); break;   // above it
        case 1: room.max.y = std::min(room.max.y, k.min.y - gap); break;   // below it
        case 2: room.max.x = std::min(room.max.x, k.min.x - gap); break;   // to its left
        default: room.min.x = std::max(room.min.x, k.max.x + gap); break;  // to its right
      }
      sides /= 4;
    }
    const Placing p = PlaceIn(room, size, centre);
    if (p.scale > best.scale + 1e-4f || (p.scale > best.scale - 1e-4f && p.scale > 0 && p.moved < best.moved)) best = p;
  }
  return best.scale > 0 ? best.rect : PlaceIn(area, size, centre).rect;
}

float FitInScreen::ShrinkInPlace(const UIRect& rect, glm::vec2 pivot, const std::vector<UIRect>& kept, float gap) {
  auto clear = [&](float share) {
    const UIRect r{pivot + (rect.min - pivot) * share - glm::vec2(gap),
                   pivot + (rect.max - pivot) * share + glm::vec2(gap)};
    return std::none_of(kept.begin(), kept.end(), [&](const UIRect& k) { return Overlaps(r, k); });
  };
  if (clear(1)) return 1;
  float low = 0, high = 1;  // clear at low, not at high
  for (int i = 0; i < 20; ++i) {
    const float mid = (low + high) / 2;
    (clear(mid) ? low : high) = mid;
  }
  return low;
}

}  // namespace grocer

using grocer::FitInScreen;

GROCER_COMPONENT(FitInScreen, t) {
  t.Field("margin", &FitInScreen::margin);
  t.Field("keepClear", &FitInScreen::keepClear);
  t.Field("keepPlace", &FitInScreen::keepPlace);
}
