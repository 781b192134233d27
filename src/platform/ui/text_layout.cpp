#include "platform/ui/text_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "platform/accessibility.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_font.h"

namespace grocer {

namespace {

const char* NextCodepoint(const char* p, const char* end) {
  unsigned int c = 0;
  int n = ImTextCharFromUtf8(&c, p, end);
  return p + std::max(n, 1);
}

void Measure(TextSetting& s) {
  s.width = 0;
  for (const TextLine& l : s.lines) s.width = std::max(s.width, l.width);
  s.height = s.size * static_cast<float>(s.lines.size());
}

}  // namespace

std::vector<TextLine> TextLayout::Lines(ImFont* font, float size, const std::string& text, float wrapWidth) {
  std::vector<TextLine> lines;
  const char* p = text.data();
  const char* end = p + text.size();
  const float scale = size / font->FontSize;
  while (p <= end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const char* q = p;
    if (q == lineEnd) lines.push_back({q, q, 0});
    while (q < lineEnd) {
      const char* brk = wrapWidth > 0 ? font->CalcWordWrapPositionA(scale, q, lineEnd, wrapWidth) : lineEnd;
      if (brk <= q) brk = NextCodepoint(q, lineEnd);
      const char* trimmed = brk;
      while (trimmed > q && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
      lines.push_back({q, trimmed, font->CalcTextSizeA(size, FLT_MAX, 0, q, trimmed).x});
      q = brk;
      while (q < lineEnd && (*q == ' ' || *q == '\t')) ++q;
    }
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
  return lines;
}

TextSetting TextLayout::Set(const Text& text, float w, float h, float k) {
  TextSetting s;
  s.font = text.bold ? UIFont::Bold() : UIFont::Regular();
  s.size = std::max(text.fontSize * k * Accessibility::textScale, 1.0f);
  if (text.text.empty()) return s;
  const float wrapWidth = text.wrap ? w : 0;
  s.lines = Lines(s.font, s.size, text.text, wrapWidth);
  Measure(s);
  // Half a pixel of slack: the box is a whole number of pixels, the glyphs are not.
  auto fits = [&] { return s.height <= h + 0.5f && s.width <= w + 0.5f; };
  if (fits()) return s;
  // The largest size that fits, by halving the range: a shrink worked out from one try can
  // overshoot (a long word that wrapped fits on one line again at a little less).
  const float smallest = text.shrinkToFit ? 4.0f : std::max(text.fontSize * k * kSmallestShare, 1.0f);
  auto setAt = [&](float size) {
    s.size = size;
    s.lines = Lines(s.font, s.size, text.text, wrapWidth);
    Measure(s);
  };
  float low = smallest, high = s.size;
  setAt(low);
  if (!fits()) {
    s.fits = false;  // drawn at the smallest size allowed, too big still
    return s;
  }
  for (int i = 0; i < 8 && high - low > 0.25f; ++i) {
    const float mid = (low + high) * 0.5f;
    setAt(mid);
    (fits() ? low : high) = mid;
  }
  setAt(low);
  s.fits = true;
  return s;
}

}  // namespace grocer
