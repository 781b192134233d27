#include "ui/ui_manager.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"

namespace grocer {

float PanelOpenScale(float elapsed, float duration) {
  if (duration <= 0 || elapsed >= duration) return 1;
  float t = std::clamp(elapsed / duration, 0.0f, 1.0f) - 1;
  // Out-back: overshoots to about 1.1 and settles at 1.
  constexpr float kOvershoot = 1.70158f;
  return 1 + t * t * ((kOvershoot + 1) * t + kOvershoot);
}

void UIManager::Start() {
  active_ = false;
  if (!upgradePanel) Log::Warning(transform().Path() + ": UIManager has no upgradePanel; the upgrade button does nothing");
}

CanvasGroup* UIManager::PanelGroup() const { return upgradePanel ? upgradePanel->GetComponent<CanvasGroup>() : nullptr; }

void UIManager::ActiveUpgradePanel() {
  if (!upgradePanel) return;
  active_ = !active_;
  CanvasGroup* group = PanelGroup();
  if (active_ && group) group->alpha = 1;
  upgradePanel->transform().SetLocalScale(glm::vec3(active_ ? 0.0f : 1.0f));
  if (inside) {
    inside->SetActive(false);
    StopRoutine(insideRoutine_);
    insideRoutine_ = StartRoutine(ShowInsideLater());
  }
  StopRoutine(panelRoutine_);
  panelRoutine_ = StartRoutine(AnimatePanel(active_));
}

Routine UIManager::ShowInsideLater() {
  co_await Wait::Seconds(kInsideDelay);
  if (inside) inside->SetActive(true);
}

Routine UIManager::AnimatePanel(bool opening) {
  for (float elapsed = 0;;) {
    co_await Wait::NextFrame();
    elapsed += Time::deltaTime;
    float s = PanelOpenScale(elapsed, kPanelSeconds);
    if (!upgradePanel) co_return;
    upgradePanel->transform().SetLocalScale(glm::vec3(opening ? s : std::max(1 - s, 0.0f)));
    if (elapsed >= kPanelSeconds) break;
  }
  // Touches reach the panel only once it has fully opened, and pass through it once closed.
  if (CanvasGroup* group = PanelGroup()) {
    if (!active_) group->alpha = 0;
    group->interactable = active_;
    group->blocksRaycasts = active_;
  }
}

}  // namespace grocer

using grocer::UIManager;
GROCER_COMPONENT(UIManager, t) {
  t.Field("upgradePanel", &UIManager::upgradePanel);
  t.Field("inside", &UIManager::inside);
  t.Method("ActiveUpgradePanel", &UIManager::ActiveUpgradePanel);
}
