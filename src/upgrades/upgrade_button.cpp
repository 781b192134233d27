#include "upgrades/upgrade_button.h"

#include <algorithm>

#include "core/format_currency.h"
#include "platform/component_type.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace grocer {

std::string LevelCounterText(int level, int maxLevel) { return std::to_string(level) + "/ " + std::to_string(maxLevel); }

float LevelFill(int level, int maxLevel) {
  if (maxLevel == 0) return 0;
  return std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
}

float SqueezeFactor(float elapsed, float scale, float duration, int loopCount) {
  if (loopCount <= 0) return 1;
  // Odd legs go to `scale`, even legs come back; past the last leg it rests where that leg ended.
  auto legEnd = [&](int leg) { return leg % 2 == 0 ? scale : 1.0f; };
  if (duration <= 0 || elapsed >= duration * static_cast<float>(loopCount)) return legEnd(loopCount - 1);
  int leg = std::max(0, static_cast<int>(elapsed / duration));
  float t = std::clamp((elapsed - static_cast<float>(leg) * duration) / duration, 0.0f, 1.0f);
  float eased = 1 - (1 - t) * (1 - t);
  float from = leg % 2 == 0 ? 1.0f : scale;
  return from + (legEnd(leg) - from) * eased;
}

void UpgradeButton::Awake() {
  BaseButton::Awake();
  restScale_ = transform().localScale();
}

void UpgradeButton::Start() { OnClick.Add(this, &UpgradeButton::Animate); }

void UpgradeButton::SetHeader(const std::string& name) {
  if (headerText) headerText->SetText(name);
}

void UpgradeButton::SetLevel(int level, int lvlMax) {
  if (levelText) levelText->SetText(LevelCounterText(level, lvlMax));
  if (filledImage) filledImage->SetFillAmount(LevelFill(level, lvlMax));
}

void UpgradeButton::SetCost(float cost) {
  if (costText) costText->SetText(FormatWhole(cost));
}

void UpgradeButton::SetMax() {
  if (levelText) levelText->gameObject().SetActive(false);
  if (costText) costText->SetText("MAX");
}

// A click during a squeeze starts it again from the rest size, so quick taps never leave the
// button small.
void UpgradeButton::Animate() {
  if (!isActiveAndEnabled()) return;
  StopRoutine(squeeze_);
  squeeze_ = StartRoutine(Squeeze());
}

Routine UpgradeButton::Squeeze() {
  const float length = duration * static_cast<float>(std::max(loopCount, 0));
  for (float elapsed = 0;; elapsed += Time::deltaTime) {
    transform().SetLocalScale(restScale_ * SqueezeFactor(elapsed, scale, duration, loopCount));
    if (elapsed >= length) break;
    co_await Wait::NextFrame();
  }
}

// Routines end with the object; the button must not stay squeezed.
void UpgradeButton::OnDisable() { transform().SetLocalScale(restScale_); }

}  // namespace grocer

using grocer::UpgradeButton;
GROCER_COMPONENT(UpgradeButton, t) {
  t.Inherit("BaseButton");
  t.Field("scale", &UpgradeButton::scale);
  t.Field("duration", &UpgradeButton::duration);
  t.Field("loopCount", &UpgradeButton::loopCount);
  t.Field("headerText", &UpgradeButton::headerText);
  t.Field("levelText", &UpgradeButton::levelText);
  t.Field("costText", &UpgradeButton::costText);
  t.Field("filledImage", &UpgradeButton::filledImage);
  t.Method("Animate", &UpgradeButton::Animate);
}
