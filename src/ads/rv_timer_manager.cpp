#include "ads/rv_timer_manager.h"

#include "ads/rv_panel_control.h"
#include "customers/customer_spawn.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"
#include "ui/ui_manager.h"

namespace grocer {

void RvTimerManager::Start() {
  started_ = true;
  StartAction();
  // With the header's defaults this is 0 * 60 + 30, so 30 seconds.
  remaining_ = minute * 60 + second;
  if (timer) timer->text = BoostCountdownText(remaining_);
}

void RvTimerManager::Update() {
  if (ended_) return;
  // The test comes before the subtraction below, so a frame that takes the time to zero or less
  // ends the boost on the next Update, and the label is only given times above zero.
  if (remaining_ <= 0) {
    End();
    return;
  }
  if (timer) timer->text = BoostCountdownText(remaining_);
  remaining_ -= Time::deltaTime;
}

void RvTimerManager::End() {
  ended_ = true;
  EndAction();
  Engine::Instance().scene().Destroy(gameObject());
  if (auto* panels = FindExisting<RvPanelControl>()) panels->LayOutBadges();
}

void Skate::StartAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (!panels || !panels->BoostBegins(Reward::Skate)) return;
  panels->skate = true;
  if (auto* player = FindExisting<PlayerMovement>()) player->SetSkate(true);
}

void Skate::EndAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (!panels || !panels->BoostEnds(Reward::Skate)) return;
  panels->skate = false;
  if (auto* player = FindExisting<PlayerMovement>()) player->SetSkate(false);
}

void MaxCapacity::StartAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (panels && panels->BoostBegins(Reward::Capacity)) panels->capacity = true;
}

void MaxCapacity::EndAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (panels && panels->BoostEnds(Reward::Capacity)) panels->capacity = false;
}

void MegaphoneInfo::StartAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (!panels || !panels->BoostBegins(Reward::Megaphone)) return;
  if (auto* ui = FindExisting<UIManager>()) ui->SetMagaphone(false);
  if (auto* spawn = FindExisting<CustomerSpawn>()) spawn->SetsMegaphoneSpeed(true);
}

void MegaphoneInfo::EndAction() {
  auto* panels = FindExisting<RvPanelControl>();
  if (!panels || !panels->BoostEnds(Reward::Megaphone)) return;
  if (auto* ui = FindExisting<UIManager>()) ui->SetMagaphone(true);
  if (auto* spawn = FindExisting<CustomerSpawn>()) spawn->SetsMegaphoneSpeed(false);
}

}  // namespace grocer

using grocer::RvTimerManager;
GROCER_COMPONENT(RvTimerManager, t) {
  t.Field("timer", &RvTimerManager::timer);
  t.Field("minute", &RvTimerManager::minute);
  t.Field("second", &RvTimerManager::second);
}
using grocer::MaxCapacity;
using grocer::MegaphoneInfo;
using grocer::Skate;
GROCER_COMPONENT(Skate, t) { t.Inherit("RvTimerManager"); }
GROCER_COMPONENT(MaxCapacity, t) { t.Inherit("RvTimerManager"); }
GROCER_COMPONENT(MegaphoneInfo, t) { t.Inherit("RvTimerManager"); }
