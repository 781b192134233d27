/*
 * Marks earned income at an object's position with a template copy, a drawn text or both,
 * whichever is set up; the balance is not touched.
 */
#include "core/income_popup_manager.h"

#include "platform/component_type.h"
#include "platform/scene_loader.h"

namespace grocer {

std::function<void(const glm::vec3&, const std::string&)>& IncomePopupManager::ShowPopup() {
  // Built on first call, so another file's static initializer can already assign it.
  static std::function<void(const glm::vec3&, const std::string&)> fn;
  return fn;
}

void IncomePopupManager::EarnMoney(Transform& targetTransform, int value) {
  ++popupsShown;
  const glm::vec3 at = targetTransform.position();
  if (earnMoney) Instantiate(earnMoney, at, glm::quat(1, 0, 0, 0));
  if (ShowPopup()) ShowPopup()(at, "+" + std::to_string(value));
}

}  // namespace grocer

using grocer::IncomePopupManager;
GROCER_COMPONENT(IncomePopupManager, t) { t.Field("earnMoney", &IncomePopupManager::earnMoney); }
