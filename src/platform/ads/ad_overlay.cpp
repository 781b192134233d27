/*
 * Counts an advert down and reports once how it ended. Start sets the remaining time, Update
 * lowers it, and both a finished video and an accepted close go through Finish, which sets done_
 * so that later updates and clicks do nothing. An interstitial does not end by itself: Update only
 * unlocks its close button.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <utility>

#include "platform/component_type.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace grocer {

std::string AdOverlay::Caption(bool rewarded, float remaining) {
  // Rounding up keeps the last second visible: 2.1 s shows 3 and 0.1 s still shows 1.
  int whole = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
  if (rewarded) return whole > 0 ? "Reward in " + std::to_string(whole) : "Reward granted";
  return whole > 0 ? "Advert - close in " + std::to_string(whole) : "Advert";
}

void AdOverlay::Start() {
  remaining_ = std::max(seconds, 0.0f);
  if (closeButton) {
    closeButton->clicked.Add(this, &AdOverlay::CloseClicked);
    // A video may be closed at any moment (and then gives nothing); an interstitial only at its end.
    closeButton->interactable = rewarded || remaining_ <= 0;
  }
  if (countdownText) countdownText->text = Caption(rewarded, remaining_);
}

void AdOverlay::Update() {
  if (done_) return;
  remaining_ = std::max(remaining_ - Time::unscaledDeltaTime, 0.0f);
  if (countdownText) countdownText->text = Caption(rewarded, remaining_);
  if (remaining_ > 0) return;
  if (rewarded) Finish(true);
  else if (closeButton) closeButton->interactable = true;
}

void AdOverlay::CloseClicked() {
  if (done_) return;
  if (rewarded) Finish(remaining_ <= 0);
  else if (remaining_ <= 0) Finish(true);
}

void AdOverlay::Finish(bool watchedToEnd) {
  done_ = true;
  // The callback is moved out before the call, so it runs at most once and stays alive even if it
  // destroys this overlay.
  if (auto fn = std::exchange(finished, nullptr)) fn(watchedToEnd);
}

}  // namespace grocer

using grocer::AdOverlay;
GROCER_COMPONENT(AdOverlay, t) {
  t.Field("rewarded", &AdOverlay::rewarded);
  t.Field("seconds", &AdOverlay::seconds);
  t.Field("countdownText", &AdOverlay::countdownText);
  t.Field("closeButton", &AdOverlay::closeButton);
  t.Method("CloseClicked", &AdOverlay::CloseClicked);
}
