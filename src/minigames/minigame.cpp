#include "minigames/minigame.h"

#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "minigames/minigame_analytics.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/player_prefs.h"
#include "platform/render/camera_brain.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/player_notice.h"
#include "player/player_trigger.h"
#include "ui/store_pause.h"

namespace grocer {

namespace {

Ref<Minigame>& RunningRef() {
  static Ref<Minigame> running;
  static const bool hooked = [] {
    Engine::AddResetHook([] { RunningRef().Reset(); });
    // Losing the window or showing an advert never leaves the store frozen behind a mini-game.
    Engine::AddInterruptHook([] { Minigame::LeaveRunning(); });
    return true;
  }();
  (void)hooked;
  return running;
}

}  // namespace

bool Minigame::Played() const { return PlayerPrefs::GetInt(SavedKeys::Minigame(gameObject().name), 0) == 1; }

void Minigame::SetPlayed(bool played) { PlayerPrefs::SetInt(SavedKeys::Minigame(gameObject().name), played ? 1 : 0); }

Minigame* Minigame::Running() { return RunningRef().Get(); }

void Minigame::LeaveRunning() {
  if (Minigame* running = Running()) {
    Log::Info(running->gameObject().name + " closed: the game was interrupted");
    running->interrupted_ = true;
    running->ExitMiniGame(0);
    running->interrupted_ = false;
  }
}

bool Minigame::AcceptsTaps() const {
  if (!IsCanTouch || !running_ || Time::unscaledTime < tapsFrom_) return false;
  CameraBrain* brain = CameraBrain::main();
  return !(brain && brain->IsBlending());
}

void Minigame::EnterMinigame(float /*delay*/) {
  if (running_) return;  // a second opener while it runs changes nothing
  if (Minigame* other = Running(); other && other != this) other->ExitMiniGame(0);
  running_ = true;
  RunningRef() = this;
  hideCall_.Kill();
  ShowOwnScreens(true);
  SendMinigameDesignEvent("Minigame:MinigameStart" + MinigameName);
  HideStore();
  TransmiterMiniGameCam(true, 0);
  tapsFrom_ = Time::unscaledTime + kFreezeDelay;
  // Game time: the store plays on for one more second while the view glides in.
  freezeCall_ =
      Tweens::DelayedCall(kFreezeDelay, [] { StorePause::StopTime(PauseHolder::Minigame, true); }).SetLink(*this);
  IsCanTouch = true;
}

void Minigame::ExitMiniGame(float delay) {
  if (!running_) return;  // closed already (an interruption, then the mini-game's own end)
  running_ = false;
  if (RunningRef().Get() == this) RunningRef().Reset();
  SendMinigameDesignEvent("Minigame:MinigameExit" + MinigameName);
  Log::Debug(gameObject().name + " Exit Minigame");
  ShowOwnScreens(false);
  if (!interrupted_ && !successText.empty()) PlayerNotice::Show(successText, kSuccessSeconds);
  // A freeze still pending would stop the store after it has been given back.
  freezeCall_.Kill();
  ShowStore();
  TransmiterMiniGameCam(false, delay);
  IsCanTouch = false;
  hideCall_ = Tweens::DelayedCall(kHideDelay, [this] { gameObject().SetActive(false); }, true).SetLink(*this);
}

void Minigame::ShowOwnScreens(bool shown) {
  for (Canvas* canvas : GetComponentsInChildren<Canvas>(true))
    if (canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) canvas->SetEnabled(shown);
}

// The HUD, the controls and (a second later) the clock are held through the store's one pause
// owner, so closing gives back only this mini-game's holds: a day that ended meanwhile stays over.
void Minigame::HideStore() {
  ActiveCustomers(false);
  StorePause::TakeControls(PauseHolder::Minigame, true);
  if (playerInteraction) {
    playerInteraction->SetActive(false);
  } else if (auto* trigger = FindExisting<PlayerTrigger>()) {
    // The zones of the store react to the player's collider: without it nothing fires.
    playerCollider_ = trigger->GetComponent<CharacterController>();
    if (playerCollider_) playerCollider_->SetEnabled(false);
  }
  StorePause::HideHud(PauseHolder::Minigame, mainCanvas.Get(), true);
}

void Minigame::ShowStore() {
  ActiveCustomers(true);
  if (playerInteraction) playerInteraction->SetActive(true);
  if (playerCollider_) playerCollider_->SetEnabled(true);
  playerCollider_.Reset();
  StorePause::StopTime(PauseHolder::Minigame, false);
  StorePause::HideHud(PauseHolder::Minigame, mainCanvas.Get(), false);
  StorePause::TakeControls(PauseHolder::Minigame, false);
}

void Minigame::ActiveCustomers(bool active) {
  if (!active) {
    auto* manager = FindExisting<CustomerManager>();
    if (!manager) return;
    for (const auto& customer : manager->insideCustomers) {
      if (!customer) continue;
      if (auto groups = customer->GetComponentsInChildren<CanvasGroup>(); !groups.empty()) {
        groups.front()->SetAlpha(0);
        hiddenGroups_.emplace_back(groups.front());
      }
      for (Renderer* renderer : customer->GetComponentsInChildren<Renderer>(true)) {
        if (!renderer->enabled()) continue;  // switched off for its own reasons: leave it so
        renderer->SetEnabled(false);
        hiddenRenderers_.emplace_back(renderer);
      }
    }
    return;
  }
  for (auto& group : hiddenGroups_)
    if (group) group->SetAlpha(1);
  for (auto& renderer : hiddenRenderers_)
    if (renderer) renderer->SetEnabled(true);
  hiddenGroups_.clear();
  hiddenRenderers_.clear();
}

void Minigame::TransmiterMiniGameCam(bool active, float camDelay) {
  if (CameraBrain* brain = CameraBrain::main()) brain->SetIgnoreTimeScale(active);
  cameraCall_.Kill();
  auto hand = [this, active] {
    if (miniGameCamera) miniGameCamera->SetActive(active);
  };
  if (camDelay <= 0) {
    hand();
  } else {
    cameraCall_ = Tweens::DelayedCall(camDelay, hand, true).SetLink(*this);
  }
}

void Minigame::OnDestroy() {
  // Destroyed mid-game (a scene change): the store must not stay frozen or hidden.
  if (running_) {
    running_ = false;
    if (RunningRef().Get() == this) RunningRef().Reset();
    freezeCall_.Kill();
    ShowStore();
  }
}

void Minigame::Describe(nlohmann::json& out) const {
  out["minigame"] = {{"running", running_}, {"canTouch", IsCanTouch}, {"takesTaps", AcceptsTaps()}};
}

}  // namespace grocer

using grocer::Minigame;
GROCER_COMPONENT(Minigame, t) {
  t.Field("IsCanTouch", &Minigame::IsCanTouch);
  t.Field("MinigameName", &Minigame::MinigameName);
  t.Field("miniGameCamera", &Minigame::miniGameCamera);
  t.Field("mainCanvas", &Minigame::mainCanvas);
  t.Field("playerInteraction", &Minigame::playerInteraction);
  t.Field("successText", &Minigame::successText);
  t.Required("miniGameCamera");
  t.Method("EnterMinigame", &Minigame::EnterMinigame);
  t.Method("ExitMiniGame", &Minigame::ExitMiniGame);
  t.Method("ActiveCustomers", &Minigame::ActiveCustomers);
}
