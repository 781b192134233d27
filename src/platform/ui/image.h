// Image: a coloured shape or icon of the interface: panel backgrounds, bars that fill up
// (delivery countdown, till progress, upgrade levels), product icons on customers' wishes.
// Icons are drawn from primitives by name (see ui_icons.h), so the game needs no image files.
//
// Greyscale: a disabled upgrade button turns grey through two material-style values,
// "_EffectAmount" (0 colour .. 1 grey) and "_BrightnessAmount". The drawn colour is
//   grey = luma(c) * brightness,  c' = lerp(c, grey, effect)   (luma = .299 r + .587 g + .114 b)
// so brightness only lightens the grey; with effect 0 the image keeps its colours.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/field_names.h"

namespace grocer {

// A named procedural icon; empty = a plain rectangle. Unknown names are refused by the loader.
struct Sprite {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

template <>
struct FieldCodec<Sprite> {
  static void Decode(Sprite& out, const nlohmann::json& v, LoadContext& ctx);
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: from the right for Right, else from the left; vertical: from
// the top for Top, else from the bottom; radial: the side the sweep starts from. The default
// (Left) thus fills bars from the left and from the bottom; radial timers usually want Top.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Component {
 public:
  Color color;
  Sprite sprite;
  float fillAmount = 1;                        ///< share of the image drawn [Limit: 0..1]
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;                   ///< radial sweep direction
  float cornerRadius = -1;                     ///< "rounded"/"bar": canvas units; < 0 = automatic
  bool raycastTarget = true;                   ///< catches touches (a panel stops the joystick)
  float effectAmount = 0;                      ///< greyscale share [Limit: 0..1]
  float brightnessAmount = 1;                  ///< brightness of the grey [Limit: >= 0]

  void SetFillAmount(float value);
  void SetColor(const Color& c) { color = c; }
  void SetSprite(const std::string& name) { sprite.name = name; }
  // The greyscale material's values by name ("_EffectAmount", "_BrightnessAmount"); other names
  // are ignored.
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;

  // The colour as drawn, greyscale applied (before canvas-group alpha).
  static Color ApplyGreyscale(const Color& c, float effect, float brightness);
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::FillMethod, "Horizontal", "Vertical", "Radial360");
GROCER_ENUM_NAMES(grocer::FillOrigin, "Bottom", "Right", "Top", "Left");
