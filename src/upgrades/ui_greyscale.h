// UIGreyscale: turns a panel button grey when it cannot be used and back to its colours when it
// can. Images go grey through their greyscale values ("_EffectAmount", "_BrightnessAmount"); texts
// take the grey of their own colour's brightness and get their colour back afterwards.
#pragma once

#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class Image;
class Text;

// The grey a text takes: the luma of its colour (0.299 r + 0.587 g + 0.114 b), alpha kept.
Color GreyOf(const Color& c);

class UIGreyscale : public Component {
 public:
  static constexpr float kGreyEffect = 1;        ///< "_EffectAmount" while grey
  static constexpr float kGreyBrightness = 1.75f;  ///< "_BrightnessAmount" while grey

  // Found when it wakes: on the object and its active children. Each image's greyscale values
  // are its own, so no two buttons share a grey state.
  std::vector<Ref<Image>> images;
  std::vector<Ref<Text>> texts;
  std::vector<Color> textColorTemp;  ///< each text's colour when it woke, in the order of `texts`

  void Awake() override { SetGrayProperty(); }
  void SetGrayProperty();
  // true: in colour; false: grey.
  virtual void SetActive(bool active);
};

}  // namespace grocer
