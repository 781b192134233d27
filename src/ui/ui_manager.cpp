#include "ui/ui_manager.h"

#include <algorithm>

#include "customers/customer_spawn.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/canvas_group.h"

namespace grocer {

void UIManager::Start() {
  active_ = false;
  ShowMegaphone();
  if (!upgradePanel) Log::Warning(transform().Path() + ": UIManager has no upgradePanel; the upgrade button does nothing");
}

CanvasGroup* UIManager::PanelGroup() const { return upgradePanel ? upgradePanel->GetComponent<CanvasGroup>() : nullptr; }

void UIManager::ActiveUpgradePanel() {
  if (!upgradePanel) return;
  active_ = !active_;
  CanvasGroup* group = PanelGroup();
  // PanelSettled left alpha at 0 after the last close, so it is raised before the panel grows.
  if (active_ && group) group->alpha = 1;
  Transform& panel = upgradePanel->transform();
  // Each run begins at its full starting size: a press while opening at scale 0.4 jumps to 1 and
  // shrinks from there.
  panel.SetLocalScale(glm::vec3(active_ ? 0.0f : 1.0f));
  if (inside) {
    inside->SetActive(false);
    // A call pending from an earlier press would show the contents too soon.
    insideCall_.Kill();
    Ref<GameObject> contents = inside;
    insideCall_ = Tweens::DelayedCall(kInsideDelay, [contents] {
                    if (contents) contents->SetActive(true);
                  }).SetLink(*this);
  }
  // A back ease swings past the end; closing it would turn the panel inside out for a moment.
  panelTween_.Kill();
  Transform* t = &panel;
  // The scale is uniform, so x is read for all three axes.
  panelTween_ = Tweens::To([t] { return t->localScale().x; }, [t](float s) { t->SetLocalScale(glm::vec3(std::max(s, 0.0f))); },
                           active_ ? 1.0f : 0.0f, kPanelSeconds)
                    .SetEase(upgradePanelEase)
                    .SetTarget(panel)
                    .SetLink(*this)
                    .OnComplete([this] { PanelSettled(); });
}

void UIManager::SetMagaphone(bool activate) {
  megaphoneWanted_ = activate;
  ShowMegaphone();
}

bool UIManager::MegaphoneCanHelp() {
  CustomerSpawn* spawn = CustomerSpawn::Existing();
  return spawn && spawn->Spawning();
}

void UIManager::ShowMegaphone() {
  const bool shown = megaphoneWanted_ && MegaphoneCanHelp();
  if (megaPhone && megaPhone->activeSelf() != shown) megaPhone->SetActive(shown);
}

// The guided quests start the customers at their own moment; the button follows.
void UIManager::Update() { ShowMegaphone(); }

// Touches reach the panel only once it has fully opened, and pass through it once closed.
void UIManager::PanelSettled() {
  CanvasGroup* group = PanelGroup();
  if (!group) return;
  // Alpha drops to 0 only after the shrinking ends, so the closing animation stays visible.
  if (!active_) group->alpha = 0;
  group->interactable = active_;
  group->blocksRaycasts = active_;
}

}  // namespace grocer

using grocer::UIManager;
GROCER_COMPONENT(UIManager, t) {
  t.Field("upgradePanel", &UIManager::upgradePanel);
  t.Field("inside", &UIManager::inside);
  t.Field("upgradePanelEase", &UIManager::upgradePanelEase);
  t.Field("missionPanel", &UIManager::missionPanel);
  t.Field("mainCanvas", &UIManager::mainCanvas);
  t.Field("megaPhone", &UIManager::megaPhone);
  t.Method("ActiveUpgradePanel", &UIManager::ActiveUpgradePanel);
  t.Method("SetMagaphone", &UIManager::SetMagaphone);
}
