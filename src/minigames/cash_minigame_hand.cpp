#include "minigames/cash_minigame_hand.h"

#include <nlohmann/json.hpp>

#include "minigames/hand.h"
#include "platform/component_type.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

void CashMinigameHand::Start() {
  if (image) pulse_ = PulseForever(image->transform(), Hand::kPulse, Hand::kPulseSeconds);
}

void CashMinigameHand::SetScreenPoint(const glm::vec3& world, float downPixels) {
  target_ = world;
  downPixels_ = downPixels;
  // Placed at once, without waiting for the next frame's call.
  LateUpdate();
}

void CashMinigameHand::LateUpdate() {
  if (image) PlaceOverWorldPoint(*image, target_, downPixels_);
}

void CashMinigameHand::Describe(nlohmann::json& out) const {
  out["tutorialHand"] = {{"pointsAt", {target_.x, target_.y, target_.z}}};
}

}  // namespace grocer

using grocer::CashMinigameHand;
GROCER_COMPONENT(CashMinigameHand, t) {
  t.Field("image", &CashMinigameHand::image);
  t.Required("image");
}
