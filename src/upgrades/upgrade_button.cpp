#include "upgrades/upgrade_button.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/format_currency.h"
#include "platform/component_type.h"

namespace grocer {

std::string LevelCounterText(int level, int maxLevel) { return std::to_string(level) + "/ " + std::to_string(maxLevel); }

float LevelFill(int level, int maxLevel) {
  if (maxLevel == 0) return 0;
  return std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
}

void UpgradeButton::Start() { OnClick.Add(this, &UpgradeButton::Animate); }

void UpgradeButton::SetLevel(int level, int lvlMax) {
  levelText = LevelCounterText(level, lvlMax);
  fillAmount = LevelFill(level, lvlMax);
}

void UpgradeButton::SetCost(float cost) { costText = FormatWhole(cost); }

void UpgradeButton::SetMax() {
  levelVisible = false;
  costText = "MAX";
}

void UpgradeButton::Animate() {}

void UpgradeButton::Describe(nlohmann::json& out) const {
  BaseButton::Describe(out);
  out["upgrade"] = {{"header", headerText}, {"level", levelVisible ? levelText : ""}, {"cost", costText},
                    {"fill", fillAmount}};
}

}  // namespace grocer

using grocer::UpgradeButton;
GROCER_COMPONENT(UpgradeButton, t) {
  t.Inherit("BaseButton");
  t.Field("scale", &UpgradeButton::scale);
  t.Field("duration", &UpgradeButton::duration);
  t.Field("loopCount", &UpgradeButton::loopCount);
}
