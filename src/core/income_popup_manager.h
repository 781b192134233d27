// IncomePopupManager: the floating "+N" that rises where income was earned (a vending machine's
// payout). The popup template animates and removes itself.
#pragma once

#include "core/singleton.h"
#include "platform/template_ref.h"

namespace grocer {

class IncomePopupManager : public Singleton<IncomePopupManager> {
 public:
  TemplateRef earnMoney;  ///< the floating number's template
  int popupsShown = 0;

  void EarnMoney(Transform& targetTransform, int value);

  // Where the number is drawn; set by the interface (world position, text).
  static std::function<void(const glm::vec3&, const std::string&)>& ShowPopup();
};

}  // namespace grocer
