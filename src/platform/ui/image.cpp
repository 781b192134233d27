/*
 * Checks icon names as they are loaded, keeps fill and greyscale values in range when set through
 * the setters, and computes the greyed colour.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/ui/ui_icons.h"

namespace grocer {

void FieldCodec<Sprite>::Decode(Sprite& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_null()) {
    out.name.clear();
    return;
  }
  if (!v.is_string()) ctx.Fail("expected an icon name");
  std::string name = v.get<std::string>();
  // An empty name skips the lookup, so it is accepted as the plain rectangle, just as null is.
  if (!name.empty() && !UIIcons::Has(name)) ctx.Fail("unknown icon '" + name + "' (known: " + UIIcons::NameList() + ")");
  out.name = name;
}

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetFloat(const std::string& property, float value) {
  if (property == "_EffectAmount") effectAmount = std::clamp(value, 0.0f, 1.0f);
  else if (property == "_BrightnessAmount") brightnessAmount = std::max(value, 0.0f);
}

float Image::GetFloat(const std::string& property) const {
  if (property == "_EffectAmount") return effectAmount;
  if (property == "_BrightnessAmount") return brightnessAmount;
  // An unknown name reads as 0, which cannot be told apart from a stored 0.
  return 0;
}

// Pure red with effect 0.5 and brightness 2 has a grey of 0.598 and comes out as (0.799, 0.299,
// 0.299); alpha is left alone.
Color Image::ApplyGreyscale(const Color& c, float effect, float brightness) {
  if (effect <= 0) return c;
  // The cap at 1 stops a high brightness from pushing the grey beyond white.
  float grey = std::min((0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * brightness, 1.0f);
  // effectAmount is a public field and may bypass the clamp in SetFloat; a share above 1 would
  // overshoot the grey.
  float e = std::min(effect, 1.0f);
  return {c.r + (grey - c.r) * e, c.g + (grey - c.g) * e, c.b + (grey - c.b) * e, c.a};
}

}  // namespace grocer

using grocer::Image;

GROCER_COMPONENT(Image, t) {
  t.Field("color", &Image::color);
  t.Field("sprite", &Image::sprite);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("cornerRadius", &Image::cornerRadius);
  t.Field("raycastTarget", &Image::raycastTarget);
  t.Field("effectAmount", &Image::effectAmount);
  t.Field("brightnessAmount", &Image::brightnessAmount);
  t.Method("SetFillAmount", &Image::SetFillAmount);
  t.Method("SetSprite", &Image::SetSprite);
}
