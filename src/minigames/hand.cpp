/*
 * Converts world points to canvas positions and steps a hand picture through followObj.
 * Hand::Update counts a press before it places the picture, so the hand moves on in the same
 * frame. The placing and pulsing are free functions that need no Hand.
 */
#include "minigames/hand.h"

#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

glm::vec2 CanvasPointForScreen(glm::vec2 screenPixels, float canvasScale) {
  // At scale 2, pixel 540 becomes 270; a scale of zero or less leaves the pixels unchanged.
  return canvasScale > 0 ? screenPixels / canvasScale : screenPixels;
}

void PlaceOverWorldPoint(RectTransform& image, const glm::vec3& world, float downPixels) {
  Camera* camera = Camera::main();
  if (!camera) return;
  glm::vec3 screen = camera->WorldToScreenPoint(world);
  float scale = 1;
  if (auto* canvas = image.GetComponentInParent<Canvas>())
    scale = canvas->ScaleFactor(Input::screenWidth(), Input::screenHeight());
  image.anchoredPosition = CanvasPointForScreen({screen.x, screen.y - downPixels}, scale);
}

Tween PulseForever(Transform& image, float shrink, float seconds) {
  // The change is relative: a shrink of 0.25 takes scale 1 to 0.75, and the yoyo brings it back.
  return Tweens::Scale(image, glm::vec3(-shrink), seconds)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo)
      .SetRealTime();
}

void Hand::Start() {
  if (image) pulse_ = PulseForever(image->transform(), kPulse, kPulseSeconds);
}

void Hand::Update() {
  if (Input::GetKeyDown(Key::C) && image) image->gameObject().SetActive(!image->gameObject().activeSelf());
  if (Input::GetMouseButtonDown(0)) ++count;
  if (count >= kTapsShown) {
    gameObject().SetActive(false);
    return;
  }
  // Past the end of the list, or at an empty entry, the hand stays where it was.
  if (image && count < static_cast<int>(followObj.size()) && followObj[count])
    PlaceOverWorldPoint(*image, followObj[count]->position());
}

}  // namespace grocer

using grocer::Hand;
GROCER_COMPONENT(Hand, t) {
  t.Field("image", &Hand::image);
  t.Field("followObj", &Hand::followObj);
  t.Field("count", &Hand::count);
}
