#include "platform/render/material.h"

#include "platform/field_codec.h"

namespace grocer {

void Material::SetColor(const std::string& property, Color c) {
  if (IsMainColor(property)) color_ = c;
  else colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
  if (IsMainColor(property)) return color_;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasProperty(const std::string& property) const {
  // The main colour counts as present even if it was never set.
  return IsMainColor(property) || colors_.count(property) || floats_.count(property);
}

void Material::SetFloat(const std::string& property, float value) { floats_[property] = value; }

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void FieldCodec<Material>::Decode(Material& out, const nlohmann::json& v, LoadContext& ctx) {
  // A bare colour replaces the whole main colour.
  if (v.is_string() || v.is_array()) {
    Color c;
    FieldCodec<Color>::Decode(c, v, ctx);
    out.SetColor(c);
    return;
  }
  if (!v.is_object()) ctx.Fail("expected a colour or an object of material properties");
  std::string field = ctx.field;
  // Negative means no alpha was given. It is applied after the loop, so a main colour in the same
  // object can't overwrite it, whichever key comes first.
  float alpha = -1;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // Puts the key in the field path, so that a failure names the exact property.
    ctx.field = field + "." + it.key();
    const std::string& key = it.key();
    if (key == "alpha") {
      if (!it->is_number()) ctx.Fail("expected a number from 0 to 1");
      alpha = DecodeFloat(*it, ctx);
    } else if (it->is_string() || it->is_array()) {
      Color c;
      FieldCodec<Color>::Decode(c, *it, ctx);
      out.SetColor(key, c);
    } else if (it->is_number()) {
      out.SetFloat(key, DecodeFloat(*it, ctx));
    } else {
      ctx.Fail("expected a colour or a number");
    }
  }
  ctx.field = field;
  if (alpha >= 0) {
    Color c = out.color();
    // An alpha of 1.5 becomes 1.
    c.a = std::clamp(alpha, 0.0f, 1.0f);
    out.SetColor(c);
  }
}

}  // namespace grocer
