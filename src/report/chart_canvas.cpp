#include "report/chart_canvas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/own_file.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_font.h"

namespace grocer {

namespace {

// The baked atlas as coverage 0..1 per texel; its alpha is the glyphs' coverage.
struct AtlasView {
  // Borrowed from the font atlas, which keeps ownership; the view must not outlive those pixels.
  const unsigned char* rgba = nullptr;
  int width = 0, height = 0;
  double Alpha(int x, int y) const {
    // Texels outside the atlas count as empty, so Area may reach over the border without a check
    // of its own.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] / 255.0;
  }
  // Mean coverage over the texel rectangle [x0, x1) x [y0, y1), partial texels by their share:
  // glyphs baked large come out smooth at small sizes.
  double Area(double x0, double y0, double x1, double y1) const {
    // From x0 = 1.5 to x1 = 3, texel 1 weighs 0.5 and texel 2 weighs 1, so alphas of 0 and 1
    // average to 1 / 1.5, about 0.67.
    double sum = 0, weight = 0;
    for (int ty = static_cast<int>(std::floor(y0)); ty < std::ceil(y1); ++ty) {
      double wy = std::min(y1, ty + 1.0) - std::max(y0, static_cast<double>(ty));
      for (int tx = static_cast<int>(std::floor(x0)); tx < std::ceil(x1); ++tx) {
        double w = wy * (std::min(x1, tx + 1.0) - std::max(x0, static_cast<double>(tx)));
        sum += w * Alpha(tx, ty);
        weight += w;
      }
    }
    return weight > 0 ? sum / weight : 0;
  }
};

AtlasView Atlas() {
  AtlasView view;
  unsigned char* pixels = nullptr;
  UIFont::Atlas().GetTexDataAsRGBA32(&pixels, &view.width, &view.height);
  view.rgba = pixels;
  return view;
}

// Text is read byte by byte, so a character outside ASCII shows one '?' for each of its UTF-8
// bytes.
const ImFontGlyph* Glyph(ImFont* font, char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return font->FindGlyph(code < 0x80 ? static_cast<ImWchar>(code) : static_cast<ImWchar>('?'));
}

}  // namespace

ChartCanvas::ChartCanvas(int width, int height, Rgba background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
  // The copy relies on Rgba being four bytes in the order r, g, b, a, the same layout as the pixel
  // rows; At reads them back the same way.
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &background, 4);
}

// Does no range check: x and y must lie inside the picture.
Rgba ChartCanvas::At(int x, int y) const {
  Rgba c;
  std::memcpy(&c, &pixels_[(static_cast<size_t>(y) * width_ + x) * 4], 4);
  return c;
}

void ChartCanvas::Blend(int x, int y, Rgba colour, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  // Coverage scales the colour's own alpha. Opaque black at coverage 0.5 over white gives 255 -
  // 127.5, rounded to 128.
  double a = std::min(1.0, coverage) * colour.a / 255.0;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  const uint8_t source[3] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] + (source[i] - p[i]) * a));
  p[3] = static_cast<uint8_t>(std::lround(p[3] + (255 - p[3]) * a));
}

void ChartCanvas::FillRect(double x0, double y0, double x1, double y1, Rgba colour) {
  // Edges that fall inside a pixel cover it partly.
  for (int y = static_cast<int>(std::floor(y0)); y < std::ceil(y1); ++y) {
    // A rectangle from y0 = 2.25 to y1 = 4 covers row 2 by 0.75 and row 3 fully; the column share
    // is multiplied in below.
    double cy = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
    for (int x = static_cast<int>(std::floor(x0)); x < std::ceil(x1); ++x)
      Blend(x, y, colour, cy * (std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x))));
  }
}

// Visits the box around the segment, widened by half the thickness and a pixel for the soft edge,
// and reports the pixels that are covered at all. It draws nothing itself, so Line can ink
// directly while Polyline gathers a mask first.
template <class Cover>
void ChartCanvas::Segment(double x0, double y0, double x1, double y1, double thickness, double dash, Cover&& cover) const {
  const double half = thickness / 2, dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  const double length = std::sqrt(length2);
  int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  // Clipping saves work on lines that leave the picture, and Polyline depends on it: its callback
  // indexes the mask without a range check.
  minX = std::max(minX, 0), minY = std::max(minY, 0), maxX = std::min(maxX, width_ - 1), maxY = std::min(maxY, height_ - 1);
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      // Coverage from the pixel centre's distance to the segment: one pixel of soft edge.
      double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // The nearest point along the segment, from 0 at the start to 1 at the end. The clamp gives
      // the line round ends, and a segment of no length becomes a dot.
      double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
      // With a dash of 3 the pattern repeats every 6 pixels: 0 to 3 is drawn, 3 to 6 is skipped.
      if (dash > 0 && std::fmod(t * length, 2 * dash) >= dash) continue;
      double distance = std::hypot(px - t * dx, py - t * dy);
      // For a thickness of 2, a pixel centre 0.5 from the line is fully covered, one at 1.0 is
      // half covered and one at 1.5 is left alone.
      double coverage = std::clamp(half + 0.5 - distance, 0.0, 1.0);
      if (coverage > 0) cover(x, y, coverage);
    }
}

// A line one pixel thick on a whole coordinate runs between two pixel rows and covers each by
// half.
void ChartCanvas::Line(double x0, double y0, double x1, double y1, Rgba colour, double thickness, double dash) {
  Segment(x0, y0, x1, y1, thickness, dash, [&](int x, int y, double coverage) { Blend(x, y, colour, coverage); });
}

void ChartCanvas::Polyline(const std::vector<std::pair<double, double>>& points, Rgba colour, double thickness) {
  // Each pixel keeps the most any segment covers it, then is inked once.
  std::vector<float> mask(static_cast<size_t>(width_) * height_, 0);
  // Fewer than two points make no segment, so nothing is drawn.
  for (size_t i = 1; i < points.size(); ++i)
    Segment(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, thickness, 0,
            [&](int x, int y, double coverage) {
              float& m = mask[static_cast<size_t>(y) * width_ + x];
              m = std::max(m, static_cast<float>(coverage));
            });
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (float m = mask[static_cast<size_t>(y) * width_ + x]; m > 0) Blend(x, y, colour, m);
}

// Adds up the same scaled advances that Text moves its pen by, so centred and right-aligned text
// ends where this width says.
double ChartCanvas::TextWidth(const std::string& text, double size, bool bold) {
  ImFont* font = bold ? UIFont::Bold() : UIFont::Regular();
  double scale = size / font->FontSize, width = 0;
  for (char c : text)
    if (const ImFontGlyph* g = Glyph(font, c)) width += g->AdvanceX * scale;
  return width;
}

double ChartCanvas::Text(double x, double y, const std::string& text, double size, Rgba colour, TextAlign align, bool bold) {
  ImFont* font = bold ? UIFont::Bold() : UIFont::Regular();
  const AtlasView atlas = Atlas();
  const double scale = size / font->FontSize, width = TextWidth(text, size, bold);
  if (align == TextAlign::Center) x -= width / 2;
  if (align == TextAlign::Right) x -= width;
  for (char c : text) {
    const ImFontGlyph* g = Glyph(font, c);
    if (!g) continue;
    double qx0 = x + g->X0 * scale, qy0 = y + g->Y0 * scale, qx1 = x + g->X1 * scale, qy1 = y + g->Y1 * scale;
    // Glyph corners come as fractions of the atlas and are turned into texels. A glyph baked at
    // four times the wanted size then has about 4 texels per pixel, which Area averages.
    double u0 = g->U0 * atlas.width, v0 = g->V0 * atlas.height, u1 = g->U1 * atlas.width, v1 = g->V1 * atlas.height;
    double texelsPerPixelX = (u1 - u0) / std::max(1e-9, qx1 - qx0), texelsPerPixelY = (v1 - v0) / std::max(1e-9, qy1 - qy0);
    for (int py = static_cast<int>(std::floor(qy0)); py < std::ceil(qy1); ++py)
      for (int px = static_cast<int>(std::floor(qx0)); px < std::ceil(qx1); ++px) {
        double sx0 = std::max<double>(px, qx0), sx1 = std::min<double>(px + 1, qx1);
        double sy0 = std::max<double>(py, qy0), sy1 = std::min<double>(py + 1, qy1);
        // Glyphs without any area, such as a space, draw nothing but still move the pen.
        if (sx1 <= sx0 || sy1 <= sy0) continue;
        double coverage = atlas.Area(u0 + (sx0 - qx0) * texelsPerPixelX, v0 + (sy0 - qy0) * texelsPerPixelY,
                                     u0 + (sx1 - qx0) * texelsPerPixelX, v0 + (sy1 - qy0) * texelsPerPixelY);
        // Area returns a mean, so a pixel the glyph's box only partly overlaps is scaled by the
        // overlapped share.
        Blend(px, py, colour, coverage * (sx1 - sx0) * (sy1 - sy0));
      }
    x += g->AdvanceX * scale;
  }
  return width;
}

bool ChartCanvas::SavePng(const std::string& path, std::string& error) const {
  std::string png = EncodePng(pixels_.data(), width_, height_);
  if (png.empty()) return error = "cannot encode the picture", false;
  return WriteWholeFile(path, png, error);
}

}  // namespace grocer
