// ScreenArea: the part of the screen the interface may use. A phone's notch and home bar are cut
// off by the safe-area insets; a shown advert banner reserves its strip along the bottom, and
// every layer under the adverts is laid out above it, so a bottom-anchored button moves up
// instead of hiding under the banner.
#pragma once

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layer.h"

namespace grocer {

struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;  ///< pixels
};

class ScreenArea {
 public:
  // Canvas units of the reference screen's short side: the interface is drawn for a screen of
  // this many units across its short side, whatever its shape.
  static constexpr float kReferenceShortSide = 1080;

  static void SetSafeInsets(const ScreenInsets& insets);
  static const ScreenInsets& SafeInsets();
  // The banner's height in reference units while one is shown, 0 otherwise.
  static void ReserveBottomStrip(float referenceUnits);
  static float ReservedBottomStrip();

  // Pixels per reference unit on a screen of (width, height) pixels.
  static float ShortSideScale(int width, int height);
  // Screen pixels (origin bottom-left, y up) inside the safe area.
  static UIRect Safe(int width, int height);
  // The area a layer is laid out in: the safe area, less the banner's strip below the adverts.
  static UIRect ForLayer(UILayer layer, int width, int height);
};

}  // namespace grocer
