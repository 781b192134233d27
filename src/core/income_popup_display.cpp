// Shows the income popups of IncomePopupManager as the interface's floating numbers: a gold "+N"
// that rises from where the money was earned and fades.
#include "core/income_popup_manager.h"
#include "platform/ui/floating_text.h"

namespace grocer {
namespace {

[[maybe_unused]] const bool kShown = (IncomePopupManager::ShowPopup() =
                                          [](const glm::vec3& at, const std::string& text) { FloatingText::Spawn(at, text); },
                                      true);

}  // namespace
}  // namespace grocer
