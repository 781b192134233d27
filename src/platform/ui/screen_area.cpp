#include "platform/ui/screen_area.h"

#include <algorithm>

#include "platform/engine.h"

namespace grocer {

namespace {

struct AreaState {
  ScreenInsets insets;
  float bannerUnits = 0;
};

AreaState& State() {
  static AreaState s;
  return s;
}

[[maybe_unused]] const bool kScreenAreaResetHook = (Engine::AddResetHook([] { State() = AreaState{}; }), true);

}  // namespace

void ScreenArea::SetSafeInsets(const ScreenInsets& insets) { State().insets = insets; }
const ScreenInsets& ScreenArea::SafeInsets() { return State().insets; }
void ScreenArea::ReserveBottomStrip(float referenceUnits) { State().bannerUnits = std::max(referenceUnits, 0.0f); }
float ScreenArea::ReservedBottomStrip() { return State().bannerUnits; }

float ScreenArea::ShortSideScale(int width, int height) {
  return static_cast<float>(std::max(std::min(width, height), 1)) / kReferenceShortSide;
}

UIRect ScreenArea::Safe(int width, int height) {
  const ScreenInsets& in = State().insets;
  UIRect r{{in.left, in.bottom}, {static_cast<float>(width) - in.right, static_cast<float>(height) - in.top}};
  r.max = glm::max(r.max, r.min + glm::vec2(1, 1));
  return r;
}

UIRect ScreenArea::ForLayer(UILayer layer, int width, int height) {
  UIRect r = Safe(width, height);
  if (layer < UILayer::Adverts && State().bannerUnits > 0) {
    // The banner is laid out in the safe area too: the strip stands on its bottom edge.
    float strip = State().bannerUnits * ShortSideScale(width, height);
    r.min.y = std::min(r.min.y + strip, r.max.y - 1);
  }
  return r;
}

}  // namespace grocer
