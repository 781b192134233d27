// The overview's own rasteriser: lines land where they are asked, dashes leave gaps, and text
// is inked inside the box it claims.
#include "report/chart_canvas.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// One channel is enough because these tests draw black on white, so red falls along with green and
// blue. Below 128 means the pixel is more than about half way to black.
bool Inked(const ChartCanvas& c, int x, int y) { return c.At(x, y).r < 128; }

TEST(ChartCanvas, ASolidLineCoversItsPixelsAndNothingBeside) {
  ChartCanvas canvas(40, 20, kWhite);
  canvas.Line(5, 10.5, 35, 10.5, kBlack, 2);
  for (int x = 6; x < 35; ++x) EXPECT_TRUE(Inked(canvas, x, 10)) << x;
  // Rows 7 and 14 both lie 3.5 from the line's centre at 10.5, well beyond its half width of 1.
  EXPECT_FALSE(Inked(canvas, 20, 7));
  EXPECT_FALSE(Inked(canvas, 20, 14));
  EXPECT_FALSE(Inked(canvas, 38, 10));
}

TEST(ChartCanvas, ADashedLineLeavesGapsOfTheDashLength) {
  ChartCanvas canvas(10, 40, kWhite);
  canvas.Line(5.5, 0, 5.5, 40, kBlack, 1, 4);
  int inked = 0, runs = 0;
  bool previous = false;
  for (int y = 0; y < 40; ++y) {
    bool now = Inked(canvas, 5, y);
    inked += now;
    // A run is counted at its first inked row, and previous starts false so that a dash beginning
    // at row 0 counts too.
    runs += now && !previous;
    previous = now;
  }
  // A dash of 4 and a gap of 4 repeat every 8 rows, so 40 rows hold 5 dashes and about 20 inked
  // rows.
  EXPECT_EQ(runs, 5);
  EXPECT_NEAR(inked, 20, 2);
}

TEST(ChartCanvas, TextIsInkedInsideItsMeasuredBox) {
  ChartCanvas canvas(200, 40, kWhite);
  const double size = 16;
  double width = canvas.Text(100, 10, "Balance 120", size, kBlack, TextAlign::Center);
  EXPECT_NEAR(width, ChartCanvas::TextWidth("Balance 120", size), 1e-9);
  EXPECT_GT(width, 40);
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      // Centred text reaches half its width to either side of x = 100. One pixel of slack at the
      // sides and bottom allows for soft edges, and the limit of 200 catches fainter ink than
      // Inked does.
      bool inBox = x >= 100 - width / 2 - 1 && x <= 100 + width / 2 + 1 && y >= 10 && y <= 10 + size + 1;
      (inBox ? inside : outside) += canvas.At(x, y).r < 200;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace grocer
