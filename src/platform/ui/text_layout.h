// TextLayout: how a text is set in its box, without drawing it: the size it is drawn at, its
// lines and whether it fits. A text too big for its box (a long name, the larger text setting)
// is first wrapped at the box's width, when it wraps, and then shrunk until it fits; a text that
// asks to shrink to fit may go down to a few pixels, any other to a bit over half its size, and
// past that it is drawn too big and reported as not fitting.
#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace grocer {

class Text;

struct TextLine {
  const char* begin;
  const char* end;
  float width;  ///< pixels
};

struct TextSetting {
  ImFont* font = nullptr;
  float size = 0;  ///< pixels per line
  std::vector<TextLine> lines;
  float width = 0, height = 0;  ///< pixels the lines take
  bool fits = true;
};

class TextLayout {
 public:
  static constexpr float kSmallestShare = 0.6f;  ///< of its size, for a text that does not ask to shrink

  // `text` in a box of (width, height) pixels, at `pixelsPerUnit` pixels per canvas unit.
  static TextSetting Set(const Text& text, float width, float height, float pixelsPerUnit);
  static std::vector<TextLine> Lines(ImFont* font, float size, const std::string& text, float wrapWidth);
};

}  // namespace grocer
