// Material: how a mesh is coloured. Named colour properties ("_Color" and "_BaseColor" both name
// the main colour, as game code uses either) and named float properties. Each renderer owns its
// material, so tinting one crate or greying out one locked shelf leaves the others alone.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/color.h"
#include "platform/field_names.h"

namespace grocer {

class Material {
 public:
  Material() = default;
  explicit Material(Color main) : color_(main) {}

  // The main colour; its alpha below 1 makes the material see-through (drawn sorted, after the
  // solid objects).
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;  ///< white when never set
  bool HasProperty(const std::string& property) const;
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;  ///< 0 when never set

  bool transparent() const { return color_.a < 0.999f; }
  // Emission: 0..1; lifts the colour towards unlit full brightness (highlighted pickups).
  float emission() const { return GetFloat("_Emission"); }

  static bool IsMainColor(const std::string& property) { return property == "_Color" || property == "_BaseColor"; }

 private:
  Color color_ = Color::White();
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

// In a scene file: "#RRGGBB" (the main colour), or an object of properties:
//   {"_Color": "#FFAA00", "alpha": 0.5, "_Emission": 0.2}
// Colour properties take colours, anything else a number; "alpha" sets the main colour's alpha.
template <>
struct FieldCodec<Material> {
  static void Decode(Material& out, const nlohmann::json& v, LoadContext& ctx);
};

}  // namespace grocer
