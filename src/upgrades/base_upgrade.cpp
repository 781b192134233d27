#include "upgrades/base_upgrade.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace grocer {

float UpgradeValueAt(int level, int maxLevel, float startValue, float endValue) {
  // A maxLevel of 0 would divide by zero, so it yields startValue. Level 1 of 4 from 5 down to 1
  // gives t = 0.25 and the value 4.
  float t = maxLevel == 0 ? 0.0f : std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
  return startValue + (endValue - startValue) * t;
}

std::string BaseUpgrade::LevelKey() const { return SavedKeys::UpgradeLevel(upgradeName, upgradeType); }

int BaseUpgrade::Level() {
  const std::string key = LevelKey();
  // The first read seeds the save with the level set in the scene.
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, level);
  const int saved = PlayerPrefs::GetInt(key);
  // The inner max keeps the upper bound from falling below 0, as clamp requires. A saved 12 with
  // maxLevel 10 becomes 10.
  level = std::clamp(saved, 0, std::max(maxLevel, 0));
  if (level != saved) {
    // Written back, so a damaged value is reported once and every later read agrees.
    Log::Warning(key + ": the saved level " + std::to_string(saved) + " is outside 0.." + std::to_string(maxLevel) +
                 "; using " + std::to_string(level));
    PlayerPrefs::SetInt(key, level);
  }
  return level;
}

void BaseUpgrade::SetLevel(int value) {
  level = std::clamp(value, 0, maxLevel);
  PlayerPrefs::SetInt(LevelKey(), level);
}

float BaseUpgrade::CurrentValue() { return UpgradeValueAt(Level(), maxLevel, startValue, endValue); }

float BaseUpgrade::NormalizeValue() {
  // With equal ends there is no range to divide by, so the result is 0 at whatever level.
  if (endValue == startValue) return 0;
  return std::clamp((CurrentValue() - startValue) / (endValue - startValue), 0.0f, 1.0f);
}

void BaseUpgrade::ClearPref() {
  PlayerPrefs::DeleteKey(LevelKey());
  PlayerPrefs::DeleteKey(SavedKeys::UpgradeCurrentValue(upgradeName, upgradeType));
  // Writes the level key again as 0; were it left missing, the next Level call would seed it from
  // the member.
  SetLevel(0);
}

void BaseUpgrade::Increase() {
  // Reads the save first, so the step builds on the stored level and not on an outdated member.
  const int now = Level();
  SetLevel(now >= maxLevel ? maxLevel : now + 1);  // a saved level at the top of int must not wrap
  currentValue = UpgradeValueAt(level, maxLevel, startValue, endValue);
}

}  // namespace grocer

using grocer::BaseUpgrade;
GROCER_COMPONENT(BaseUpgrade, t) {
  t.WritesKeys([](const BaseUpgrade& upgrade) {
    return std::vector<std::string>{upgrade.LevelKey(),
                                    grocer::SavedKeys::UpgradeCurrentValue(upgrade.upgradeName, upgrade.upgradeType)};
  });
  t.Field("upgradeName", &BaseUpgrade::upgradeName);
  t.Field("upgradeType", &BaseUpgrade::upgradeType);
  t.Field("displayName", &BaseUpgrade::displayName);
  t.Field("description", &BaseUpgrade::description);
  t.Field("level", &BaseUpgrade::level);
  t.Field("maxLevel", &BaseUpgrade::maxLevel);
  t.Field("startValue", &BaseUpgrade::startValue);
  t.Field("endValue", &BaseUpgrade::endValue);
  t.Method("Increase", &BaseUpgrade::Increase);
  t.Method("ClearPref", &BaseUpgrade::ClearPref);
}
