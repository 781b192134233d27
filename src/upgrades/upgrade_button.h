// UpgradeButton: one upgrade on the panel: its name, a level counter ("3/ 10") with a fill bar,
// and the price of the next level or "MAX". A click squeezes the button and buys the level.
#pragma once

#include <string>

#include "upgrades/base_button.h"

namespace grocer {

// "3/ 10", as the level counter reads.
std::string LevelCounterText(int level, int maxLevel);
float LevelFill(int level, int maxLevel);

class UpgradeButton : public BaseButton {
 public:
  float scale = 0.9f;      ///< scale reached by the click squeeze
  float duration = 0.05f;  ///< seconds of one squeeze leg
  int loopCount = 2;       ///< legs of the squeeze (there and back)

  // What the button shows.
  std::string headerText;
  std::string levelText;
  std::string costText;
  float fillAmount = 0;      ///< 0..1
  bool levelVisible = true;

  void Start() override;
  void SetHeader(const std::string& name) { headerText = name; }
  void SetLevel(int level, int lvlMax);
  void SetCost(float cost);
  void SetMax();
  void Animate();

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
