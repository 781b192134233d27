// UpgradeButton: one upgrade on the panel: its name, a level counter ("3/ 10") with a fill bar,
// and the price of the next level or "MAX". A click squeezes the button and buys the level.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/tween.h"
#include "upgrades/base_button.h"

namespace grocer {

class Image;
class Text;

// "3/10", as the level counter reads.
std::string LevelCounterText(int level, int maxLevel);
float LevelFill(int level, int maxLevel);

class UpgradeButton : public BaseButton {
 public:
  float scale = 0.9f;      ///< share of the rest size reached by the click squeeze
  float duration = 0.05f;  ///< seconds of one squeeze leg
  int loopCount = 2;       ///< legs of the squeeze (there and back)

  Ref<Text> headerText;    ///< upgrade name
  Ref<Text> descriptionText;  ///< what a level does, in one line (optional)
  Ref<Text> levelText;     ///< level counter, hidden at the top level
  Ref<Text> costText;      ///< price of the next level, or "MAX"
  Ref<Image> filledImage;  ///< level fill bar

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void SetHeader(const std::string& name);
  void SetDescription(const std::string& line);
  void SetLevel(int level, int lvlMax);
  void SetCost(float cost);
  void SetMax();
  void Animate();

 private:
  Tween squeeze_;
  glm::vec3 restScale_{1};
};

}  // namespace grocer
