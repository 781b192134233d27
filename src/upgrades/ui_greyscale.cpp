/*
 * Takes a snapshot of the images and texts under the object and switches them between colour and
 * grey from it. SetGrayProperty must run before SetActive, which does nothing while the lists are
 * empty.
 */
#include "upgrades/ui_greyscale.h"

#include "platform/component_type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace grocer {

Color GreyOf(const Color& c) {
  float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {luma, luma, luma, c.a};
}

void UIGreyscale::SetGrayProperty() {
  images.clear();
  texts.clear();
  textColorTemp.clear();
  for (Image* image : GetComponentsInChildren<Image>()) images.emplace_back(image);
  for (Text* text : GetComponentsInChildren<Text>()) {
    texts.emplace_back(text);
    // Taken together with its text so that both lists share an index. A refill while the button is
    // grey would store the grey as the colour.
    textColorTemp.push_back(text->color);
  }
}

void UIGreyscale::SetActive(bool active) {
  for (auto& image : images) {
    if (!image) continue;
    image->SetFloat("_EffectAmount", active ? 0 : kGreyEffect);
    image->SetFloat("_BrightnessAmount", active ? 1 : kGreyBrightness);
  }
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i]) texts[i]->SetColor(active ? textColorTemp[i] : GreyOf(textColorTemp[i]));
}

}  // namespace grocer

using grocer::UIGreyscale;
GROCER_COMPONENT(UIGreyscale, t) {
  t.Method("SetActive", &UIGreyscale::SetActive);
  t.Method("SetGrayProperty", &UIGreyscale::SetGrayProperty);
}
