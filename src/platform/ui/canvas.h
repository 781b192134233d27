// Canvas: the root of a piece of interface. A screen-space canvas (the HUD, the panels) covers
// the window and is laid out for a portrait reference screen, scaled to the real one; a
// world-space canvas (labels over zones and shelves) hangs at its object's place in the store and
// faces the camera.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
// How a screen canvas grows with the screen: blended between its width and height, or by its short
// side (the same scene then fits a tall phone, a landscape window and a tablet alike).
enum class CanvasScaleMode { MatchWidthOrHeight, ShortSide };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;                        ///< higher draws later (on top) and is hit first
  glm::vec2 referenceResolution{1080, 1920};   ///< canvas units of the screen the HUD was laid out on
  float matchWidthOrHeight = 0.5f;             ///< 0 = scale by width, 1 = by height [Limit: 0..1]
  CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  bool faceCamera = true;                      ///< world space: drawn upright toward the camera

  // Screen space: pixels per canvas unit for a screen of (width, height) pixels.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  static float ScaleFactorFor(glm::vec2 reference, float match, int screenWidth, int screenHeight);

  // Every enabled canvas, in the order they were enabled.
  static std::vector<Canvas*> All();

  void OnEnable() override;
  void OnDisable() override;
};

// Clips the drawing and the touches of its children to its own rect (scroll lists, bars).
class RectMask : public Component {};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::CanvasRenderMode, "ScreenSpaceOverlay", "WorldSpace");
GROCER_ENUM_NAMES(grocer::CanvasScaleMode, "MatchWidthOrHeight", "ShortSide");
