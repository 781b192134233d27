// UIIcons: the game's icons, drawn from primitives by name so that no image files are needed:
// panel shapes ("rounded", "circle", "bar"), HUD symbols ("coin", "lock", "arrow", "gear", ...)
// and one icon per product type ("Vegetable", "Fish", "Drink", ...), named like the shelf types.
#pragma once

#include <string>
#include <vector>

struct ImDrawList;

namespace grocer {

struct Color;

class UIIcons {
 public:
  static bool Has(const std::string& name);
  static const std::vector<std::string>& Names();
  static std::string NameList();  ///< "rounded, circle, ..." for error messages
  // Shapes that stretch with their rect; every other icon keeps its aspect, centred in the rect.
  static bool Stretches(const std::string& name);

  // Draws `name` into the box (x, y, w, h) of `list` (pixels, y down), tinted by `tint`.
  // `cornerRadius` (pixels, < 0 = automatic) shapes "rounded". Unknown names draw a plain box.
  static void Draw(ImDrawList& list, const std::string& name, float x, float y, float w, float h, const Color& tint,
                   float cornerRadius = -1);
};

}  // namespace grocer
