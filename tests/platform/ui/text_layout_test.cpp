// A text is set to fit its box: as large as it asks when it fits, otherwise wrapped and shrunk to
// the largest size that fits, within a few per cent (a long word broken by the wrap at a large size goes back on one
// line at a little less), and a text that did not ask to shrink goes no smaller than a bit over
// half its size, past which it reports that it does not fit.
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include "platform/accessibility.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct FitCase {
  const char* name;
  const char* text;
  float fontSize, width, height;  // canvas units at one pixel each
  bool shrinkToFit, wrap;
  float textScale;
  bool fits;
  int lines;  // how many lines it is set on
};

class TextFit : public testing::EngineTest {};

TEST_F(TextFit, TextsAreSetAsLargeAsTheirBoxAllows) {
  const FitCase cases[] = {
      {"fits as asked", "Fruit", 34, 212, 44, true, true, 1, true, 1},
      {"a long word under larger text", "Vegetables", 34, 212, 44, true, true, Accessibility::kLargeTextScale, true, 1},
      {"a sentence wraps before it shrinks", "Stand on the Vegetables sign to open your first shelf", 40, 600, 150,
       false, true, Accessibility::kLargeTextScale, true, 2},
      {"no wrap: shrunk to its width", "UPGRADES", 64, 300, 100, true, false, Accessibility::kLargeTextScale, true, 1},
      {"far too long, and not asked to shrink", "Megaphone: customers come faster for 1:00", 40, 200, 44, false, false,
       1, false, 1},
  };
  for (const FitCase& c : cases) {
    Accessibility::textScale = c.textScale;
    Text text;
    text.text = c.text;
    text.fontSize = c.fontSize;
    text.shrinkToFit = c.shrinkToFit;
    text.wrap = c.wrap;
    TextSetting set = TextLayout::Set(text, c.width, c.height, 1);
    EXPECT_EQ(set.fits, c.fits) << c.name;
    EXPECT_EQ(set.lines.size(), static_cast<size_t>(c.lines)) << c.name;
    const float asked = c.fontSize * c.textScale;
    if (set.fits && set.size < asked) {
      // A little larger would no longer fit: nothing was given away.
      const float larger = set.size * 1.04f;
      std::vector<TextLine> lines = TextLayout::Lines(set.font, larger, c.text, c.wrap ? c.width : 0);
      float widest = 0;
      for (const TextLine& l : lines) widest = std::max(widest, l.width);
      EXPECT_TRUE(widest > c.width + 0.5f || larger * static_cast<float>(lines.size()) > c.height + 0.5f)
          << c.name << ": set at " << set.size << " of " << asked;
    }
    if (!c.shrinkToFit) EXPECT_GE(set.size, c.fontSize * TextLayout::kSmallestShare - 0.01f) << c.name;
  }
  Accessibility::Reset();
}

}  // namespace
}  // namespace grocer
