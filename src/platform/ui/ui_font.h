// UIFont: the interface's typeface, baked once into a texture atlas: DejaVu Sans (regular and
// bold) from the system's fonts when they are there, ImGui's small built-in font otherwise. The
// atlas is plain memory, so text can be measured and laid out without a window.
#pragma once

#include <string>

struct ImFont;
struct ImFontAtlas;

namespace grocer {

class UIFont {
 public:
  static ImFontAtlas& Atlas();  ///< built on first use
  static ImFont* Regular();
  static ImFont* Bold();        ///< the regular font when no bold face was found
  static bool HasBoldFace();
  static float BakedSize();     ///< pixels the glyphs were rasterised at
  static const std::string& Source();  ///< the regular font's file, or "built-in"
};

}  // namespace grocer
