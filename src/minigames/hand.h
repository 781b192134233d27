// Hand: the tutorial hand over a mini-game. It pulses on real time (the store is paused), stands
// over the next place to tap as the main camera sees it, moves on with every tap anywhere on the
// screen and goes away on the fourth. The developer key C shows and hides it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/tween.h"

namespace grocer {

class RectTransform;

// Where a UI element anchored at its canvas's bottom-left must stand to cover `screen` pixels.
glm::vec2 CanvasPointForScreen(glm::vec2 screenPixels, float canvasScale);

class Hand : public Component {
 public:
  static constexpr int kTapsShown = 4;         ///< taps until the hand goes away
  static constexpr float kPulse = 0.25f;       ///< scale shrink of a pulse (relative)
  static constexpr float kPulseSeconds = 0.5f;

  Ref<RectTransform> image;                ///< the hand picture, anchored at its canvas's bottom-left
  std::vector<Ref<Transform>> followObj;   ///< the places to tap, in order
  int count = 0;                           ///< taps seen so far; index of the current place

  void Start() override;
  void Update() override;

 private:
  Tween pulse_;
};

// Stands `image` over a world point as the main camera sees it, `downPixels` lower.
void PlaceOverWorldPoint(RectTransform& image, const glm::vec3& world, float downPixels = 0);
// Makes `image` pulse for ever on real time (the hand of every mini-game does).
Tween PulseForever(Transform& image, float shrink, float seconds);

}  // namespace grocer
