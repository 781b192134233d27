#include "upgrades/upgrade_button.h"

#include <algorithm>

#include "core/format_currency.h"
#include "platform/component_type.h"
#include "platform/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace grocer {

std::string LevelCounterText(int level, int maxLevel) { return std::to_string(level) + "/" + std::to_string(maxLevel); }

float LevelFill(int level, int maxLevel) {
  // Avoids a division by zero; otherwise level 3 of 10 fills 0.3, and level 12 of 10 is held at 1.
  if (maxLevel == 0) return 0;
  return std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
}

void UpgradeButton::Awake() {
  BaseButton::Awake();
  restScale_ = transform().localScale();
}

// A subclass that overrides Start without calling this one gets no squeeze; FreeUpgradeButton is
// one such.
void UpgradeButton::Start() { OnClick.Add(this, &UpgradeButton::Animate); }

void UpgradeButton::SetHeader(const std::string& name) {
  if (headerText) headerText->SetText(name);
}

void UpgradeButton::SetDescription(const std::string& line) {
  if (descriptionText) descriptionText->SetText(line);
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
  squeeze_.Kill();
  transform().SetLocalScale(restScale_);
  // With the defaults the button shrinks to 0.9 in 0.05 s and grows back in the next 0.05 s; an
  // odd loopCount would leave it small.
  squeeze_ = Tweens::Scale(transform(), restScale_ * scale, duration).SetLoops(loopCount, LoopType::Yoyo);
}

// A hidden button must not come back squeezed.
void UpgradeButton::OnDisable() {
  squeeze_.Kill();
  transform().SetLocalScale(restScale_);
}

}  // namespace grocer

using grocer::UpgradeButton;
GROCER_COMPONENT(UpgradeButton, t) {
  t.Inherit("BaseButton");
  t.Field("scale", &UpgradeButton::scale);
  t.Field("duration", &UpgradeButton::duration);
  t.Field("loopCount", &UpgradeButton::loopCount);
  t.Field("headerText", &UpgradeButton::headerText);
  t.Field("descriptionText", &UpgradeButton::descriptionText);
  t.Field("levelText", &UpgradeButton::levelText);
  t.Field("costText", &UpgradeButton::costText);
  t.Field("filledImage", &UpgradeButton::filledImage);
  t.Method("Animate", &UpgradeButton::Animate);
}
