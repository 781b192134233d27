/*
 * Draws the wait without controlling it: Start takes the length from the LoadingManager's
 * controlTime, or keeps 5 seconds when there is none, and Update adds frame time, which Progress
 * turns into the bar's fill.
 */
#include "ui/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "core/loading_manager.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui/image.h"

namespace grocer {

void LoadingScreen::Start() {
  if (auto* loading = Engine::Instance().scene().FindObjectOfType<LoadingManager>()) waitSeconds_ = loading->controlTime;
  elapsed_ = 0;
  if (bar) bar->SetFillAmount(0);
}

// A wait of 0 or less counts as complete, which also avoids the division; 2 of 5 seconds gives
// 0.4.
float LoadingScreen::Progress() const { return waitSeconds_ > 0 ? std::clamp(elapsed_ / waitSeconds_, 0.0f, 1.0f) : 1.0f; }

void LoadingScreen::Update() {
  elapsed_ += Time::deltaTime;
  if (bar) bar->SetFillAmount(Progress());
  if (spinner) {
    // The remainder keeps the angle small, so it loses no precision however long the wait.
    angle_ = std::fmod(angle_ - spinSpeed * Time::deltaTime, 360.0f);
    spinner->SetLocalEulerAngles({0, 0, angle_});
  }
}

}  // namespace grocer

using grocer::LoadingScreen;
GROCER_COMPONENT(LoadingScreen, t) {
  t.Field("bar", &LoadingScreen::bar);
  t.Field("spinner", &LoadingScreen::spinner);
  t.Field("spinSpeed", &LoadingScreen::spinSpeed);
}
