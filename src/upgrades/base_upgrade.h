// BaseUpgrade: a levelled value the player buys level by level (speed, capacity, profit, ...).
// The level is saved; the value runs in a straight line from startValue at level 0 to endValue
// at maxLevel (the end may be lower: a time that shrinks).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

// The straight line from start (level 0) to end (maxLevel).
float UpgradeValueAt(int level, int maxLevel, float startValue, float endValue);

class BaseUpgrade : public Component {
 public:
  std::string upgradeName = "Upgrade Name";  ///< the upgrade's id: first part of the saved key, analytics
  std::string displayName;                   ///< what the card calls it ("Delivery time"); the id when empty
  std::string description;                   ///< one line under the name ("stays awake longer")
  std::string upgradeType;                   ///< second part of the saved key
  int level = 0;          ///< cached level; the scene's value is a first run's level
  int maxLevel = 10;
  float startValue = 0;   ///< value at level 0
  float currentValue = 0; ///< value after the last Increase; nothing reads it
  float endValue = 1;     ///< value at maxLevel

  Event<> OnUpgrade;  ///< a level was bought; raised after the level rose

  int Level();
  void SetLevel(int value);
  float CurrentValue();
  float NormalizeValue();
  bool CheckLevel() { return Level() < maxLevel; }
  void ClearPref();
  void Increase();

  virtual void DoUpgrade() = 0;
  virtual void SetButton() {}

  std::string LevelKey() const;
};

}  // namespace grocer
