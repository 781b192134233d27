// ChartCanvas: a small RGBA picture that the report's overview is drawn into without a GPU:
// filled rectangles, anti-aliased lines of any width (solid or dashed) and text in the
// interface's own typeface, then saved as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace grocer {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

enum class TextAlign { Left, Center, Right };

class ChartCanvas {
 public:
  ChartCanvas(int width, int height, Rgba background);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  ///< RGBA rows from the top
  Rgba At(int x, int y) const;

  void FillRect(double x0, double y0, double x1, double y1, Rgba colour);
  // A line `thickness` pixels wide; with `dash` > 0, `dash` pixels drawn then `dash` skipped.
  void Line(double x0, double y0, double x1, double y1, Rgba colour, double thickness = 1, double dash = 0);
  // Joined lines through `points` (pixels), inked once: joints are no darker than the rest.
  void Polyline(const std::vector<std::pair<double, double>>& points, Rgba colour, double thickness);
  // Text of `size` pixels with its top-left (or top-centre, top-right) at (x, y); returns its width.
  double Text(double x, double y, const std::string& text, double size, Rgba colour, TextAlign align = TextAlign::Left,
              bool bold = false);
  static double TextWidth(const std::string& text, double size, bool bold = false);

  // False, with the reason, when the file cannot be written.
  bool SavePng(const std::string& path, std::string& error) const;

 private:
  void Blend(int x, int y, Rgba colour, double coverage);
  // Calls `cover(x, y, coverage)` for the pixels near a segment.
  template <class Cover>
  void Segment(double x0, double y0, double x1, double y1, double thickness, double dash, Cover&& cover) const;
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace grocer
