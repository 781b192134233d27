#include "platform/ui/ui_icons.h"

#include <algorithm>

#include "platform/color.h"

namespace grocer {

namespace {

const std::vector<std::string> kIconNames = {
    // shapes
    "rounded", "circle", "ring", "bar",
    // HUD symbols
    "arrow", "coin", "cash", "lock", "check", "cross", "plus", "star", "gear", "sound", "soundOff", "vibration",
    "vibrationOff", "cart", "clock", "megaphone", "skate", "worker", "hand", "box", "speed",
    // product types
    "Vegetable", "BreakFast", "CleningProduct", "Fruit", "Meat", "Fish", "Drink", "Chicken", "Frozen", "Automat",
    "Recycle"};

}  // namespace

bool UIIcons::Has(const std::string& name) {
  return std::find(kIconNames.begin(), kIconNames.end(), name) != kIconNames.end();
}

const std::vector<std::string>& UIIcons::Names() { return kIconNames; }

std::string UIIcons::NameList() {
  std::string out;
  for (const auto& n : kIconNames) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The empty name belongs here because Draw fills the whole box for it, with square corners.
bool UIIcons::Stretches(const std::string& name) { return name.empty() || name == "rounded" || name == "bar"; }

}  // namespace grocer

// ---------------------------------------------------------------------------------------------
// Drawing. Pictures are drawn in a unit square (u, v in 0..1, v down) fitted into the box; their
// own colours are multiplied by the image's tint.

#include <imgui.h>

#include <cmath>

#include "platform/ui/ui_font.h"

namespace grocer {

namespace {

constexpr float kPi = 3.14159265358979f;

// Lets the pictures be written in fractions of a square, whatever the pixel size. A box of 200 by
// 100 at (10, 20) gives s = 100, x0 = 60 and y0 = 20, so P(0.5, 0.5) is the pixel (110, 70), the
// middle of the box. Lengths, strokes and text sizes go through L and scale along with it.
struct Pen {
  ImDrawList& dl;
  float x0, y0, s;  // the unit square's corner and size in pixels
  Color tint;

  ImVec2 P(float u, float v) const { return ImVec2(x0 + u * s, y0 + v * s); }
  float L(float len) const { return len * s; }
  // Each channel is multiplied by the tint and then clamped, as a tint may exceed 1: 0.5 under a
  // tint of 1.5 gives 0.75, while 0.8 would give 1.2 and is cut to 1. Alpha is multiplied too, so
  // fading the tint fades every part of a picture.
  ImU32 C(float r, float g, float b, float a = 1) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(r * tint.r, 0.0f, 1.0f), std::clamp(g * tint.g, 0.0f, 1.0f),
                                                 std::clamp(b * tint.b, 0.0f, 1.0f), std::clamp(a * tint.a, 0.0f, 1.0f)));
  }
  ImU32 White(float a = 1) const { return C(1, 1, 1, a); }

  void Rect(float u0, float v0, float u1, float v1, ImU32 col, float round = 0) const {
    dl.AddRectFilled(P(u0, v0), P(u1, v1), col, L(round));
  }
  void Circle(float u, float v, float r, ImU32 col) const { dl.AddCircleFilled(P(u, v), L(r), col); }
  // The 0 lets ImGui choose the number of segments from the radius. The stroke is centred on the
  // radius, so a ring of radius 0.44 and thickness 0.12 reaches to about 0.50, the edge of the
  // square.
  void Ring(float u, float v, float r, ImU32 col, float thick) const { dl.AddCircle(P(u, v), L(r), col, 0, L(thick)); }
  void Line(float u0, float v0, float u1, float v1, ImU32 col, float thick) const {
    dl.AddLine(P(u0, v0), P(u1, v1), col, L(thick));
  }
  void Tri(float u0, float v0, float u1, float v1, float u2, float v2, ImU32 col) const {
    dl.AddTriangleFilled(P(u0, v0), P(u1, v1), P(u2, v2), col);
  }
  void Quad(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3, ImU32 col) const {
    dl.AddQuadFilled(P(u0, v0), P(u1, v1), P(u2, v2), P(u3, v3), col);
  }
  // An ellipse turned by `angle` radians.
  void Ellipse(float u, float v, float ru, float rv, float angle, ImU32 col) const {
    ImVec2 pts[40];
    for (int i = 0; i < 40; ++i) {
      // Steps of 9 degrees in growing order keep the outline convex, as AddConvexPolyFilled
      // requires.
      float a = 2 * kPi * static_cast<float>(i) / 40;
      float px = std::cos(a) * ru, py = std::sin(a) * rv;
      // The point is turned about the ellipse's own centre and only then moved to (u, v). Since v
      // runs down, a positive angle turns clockwise on screen.
      pts[i] = P(u + px * std::cos(angle) - py * std::sin(angle), v + px * std::sin(angle) + py * std::cos(angle));
    }
    dl.AddConvexPolyFilled(pts, 40, col);
  }
  // Angles are in radians from the right-hand direction and grow clockwise on screen, so kPi to 2
  // * kPi is the upper half of a circle. PathStroke also empties the list's path, so the next
  // shape starts afresh.
  void Arc(float u, float v, float r, float a0, float a1, ImU32 col, float thick) const {
    dl.PathArcTo(P(u, v), L(r), a0, a1, 24);
    dl.PathStroke(col, 0, L(thick));
  }
  void Label(const char* text, float u, float v, float size, ImU32 col) const {
    ImFont* font = UIFont::Bold();
    // Measured with a practically unlimited width and no wrapping, so the text stays on one line;
    // half of the extent is then taken off each way to centre it on (u, v).
    ImVec2 extent = font->CalcTextSizeA(L(size), 1e9f, 0, text);
    ImVec2 c = P(u, v);
    dl.AddText(font, L(size), ImVec2(c.x - extent.x / 2, c.y - extent.y / 2), col, text);
  }
};

// A shape made of convex pieces: drawn smooth (soft outer edges), then again hard-edged so that
// the seams between the pieces are filled.
template <class Fn>
void SolidPieces(const Pen& p, Fn draw) {
  draw();
  const ImDrawListFlags flags = p.dl.Flags;
  // Soft edges fade out on both sides of a seam and let the background through. Hard edges have no
  // such fringe, so neighbouring pieces meet.
  p.dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  draw();
  // The list is shared with whatever is drawn next, so its flags must be put back. As the callback
  // runs twice, it should do nothing but add geometry.
  p.dl.Flags = flags;
}

void Star(const Pen& p, float u, float v, float outer, float inner, ImU32 col) {
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps by 36 degrees, so even indices are the tips at the outer radius
    // and odd ones the notches at the inner radius.
    float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? outer : inner;
    pts[i] = p.P(u + std::cos(a) * r, v + std::sin(a) * r);
  }
  // A star is not convex: a pentagon in the middle and a triangle per point.
  ImVec2 pentagon[5] = {pts[1], pts[3], pts[5], pts[7], pts[9]};
  SolidPieces(p, [&] {
    p.dl.AddConvexPolyFilled(pentagon, 5, col);
    // The notches beside tip i are i - 1 and i + 1. Adding 9 modulo 10 gives the first without
    // going negative: tip 0 uses notches 9 and 1.
    for (int i = 0; i < 10; i += 2) p.dl.AddTriangleFilled(pts[(i + 9) % 10], pts[i], pts[i + 1], col);
  });
}

void Speaker(const Pen& p, ImU32 col) {
  p.Rect(0.12f, 0.38f, 0.32f, 0.62f, col, 0.03f);
  // The cone starts at 0.30, inside the body that ends at 0.32, so no gap opens between them.
  p.Quad(0.30f, 0.38f, 0.52f, 0.18f, 0.52f, 0.82f, 0.30f, 0.62f, col);
}

void Phone(const Pen& p, ImU32 col) {
  // The body is only an outline; were it filled, the strip below, in the same colour, would not
  // show.
  p.dl.AddRect(p.P(0.33f, 0.14f), p.P(0.67f, 0.86f), col, p.L(0.06f), 0, p.L(0.07f));
  p.Rect(0.45f, 0.74f, 0.55f, 0.78f, col, 0.02f);
}

void DrawPicture(const Pen& p, const std::string& n) {
  const ImU32 white = p.White();
  if (n == "circle") {
    p.Circle(0.5f, 0.5f, 0.5f, white);
  } else if (n == "ring") {
    p.Ring(0.5f, 0.5f, 0.44f, white, 0.12f);
  } else if (n == "arrow") {  // points down, at what the player should walk to
    p.Rect(0.36f, 0.05f, 0.64f, 0.5f, white, 0.04f);
    p.Tri(0.12f, 0.45f, 0.88f, 0.45f, 0.5f, 0.95f, white);
  } else if (n == "coin") {
    p.Circle(0.5f, 0.5f, 0.48f, p.C(0.85f, 0.55f, 0.08f));
    p.Circle(0.5f, 0.5f, 0.40f, p.C(1.0f, 0.80f, 0.20f));
    p.Ring(0.5f, 0.5f, 0.32f, p.C(0.92f, 0.65f, 0.12f), 0.04f);
    p.Label("$", 0.5f, 0.52f, 0.5f, p.C(0.80f, 0.50f, 0.05f));
  } else if (n == "cash") {
    p.Rect(0.04f, 0.22f, 0.96f, 0.78f, p.C(0.20f, 0.62f, 0.28f), 0.06f);
    p.Rect(0.11f, 0.29f, 0.89f, 0.71f, p.C(0.45f, 0.82f, 0.45f), 0.04f);
    p.Circle(0.5f, 0.5f, 0.15f, p.C(0.20f, 0.62f, 0.28f));
    p.Label("$", 0.5f, 0.51f, 0.22f, p.C(0.75f, 0.95f, 0.70f));
  } else if (n == "lock") {
    p.Arc(0.5f, 0.42f, 0.2f, kPi, 2 * kPi, p.C(0.70f, 0.72f, 0.76f), 0.09f);
    p.Line(0.30f, 0.42f, 0.30f, 0.52f, p.C(0.70f, 0.72f, 0.76f), 0.09f);
    p.Line(0.70f, 0.42f, 0.70f, 0.52f, p.C(0.70f, 0.72f, 0.76f), 0.09f);
    p.Rect(0.18f, 0.48f, 0.82f, 0.94f, p.C(1.0f, 0.76f, 0.18f), 0.08f);
    p.Circle(0.5f, 0.66f, 0.07f, p.C(0.35f, 0.22f, 0.05f));
    p.Rect(0.47f, 0.68f, 0.53f, 0.82f, p.C(0.35f, 0.22f, 0.05f));
  } else if (n == "check") {
    ImVec2 pts[3] = {p.P(0.15f, 0.52f), p.P(0.40f, 0.76f), p.P(0.86f, 0.26f)};
    p.dl.AddPolyline(pts, 3, white, 0, p.L(0.14f));
  } else if (n == "cross") {
    p.Line(0.2f, 0.2f, 0.8f, 0.8f, white, 0.14f);
    p.Line(0.8f, 0.2f, 0.2f, 0.8f, white, 0.14f);
  } else if (n == "plus") {
    p.Rect(0.42f, 0.14f, 0.58f, 0.86f, white, 0.04f);
    p.Rect(0.14f, 0.42f, 0.86f, 0.58f, white, 0.04f);
  } else if (n == "star") {
    Star(p, 0.5f, 0.54f, 0.48f, 0.2f, white);
  } else if (n == "gear") {
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * kPi / 4;
      float c = std::cos(a), s = std::sin(a), w = 0.08f;
      p.Quad(0.5f + c * 0.28f - s * w, 0.5f + s * 0.28f + c * w, 0.5f + c * 0.46f - s * w, 0.5f + s * 0.46f + c * w,
             0.5f + c * 0.46f + s * w, 0.5f + s * 0.46f - c * w, 0.5f + c * 0.28f + s * w, 0.5f + s * 0.28f - c * w, white);
    }
    p.Ring(0.5f, 0.5f, 0.24f, white, 0.16f);
  } else if (n == "sound") {
    Speaker(p, white);
    p.Arc(0.55f, 0.5f, 0.16f, -kPi / 3, kPi / 3, white, 0.06f);
    p.Arc(0.55f, 0.5f, 0.30f, -kPi / 3, kPi / 3, white, 0.06f);
  } else if (n == "soundOff") {
    Speaker(p, white);
    p.Line(0.62f, 0.36f, 0.88f, 0.64f, white, 0.07f);
    p.Line(0.88f, 0.36f, 0.62f, 0.64f, white, 0.07f);
  } else if (n == "vibration") {
    Phone(p, white);
    for (float side : {-1.0f, 1.0f}) {
      float u = 0.5f + side * 0.27f, du = side * 0.08f;
      ImVec2 zig[5] = {p.P(u, 0.3f), p.P(u + du, 0.4f), p.P(u, 0.5f), p.P(u + du, 0.6f), p.P(u, 0.7f)};
      p.dl.AddPolyline(zig, 5, white, 0, p.L(0.05f));
    }
  } else if (n == "vibrationOff") {
    Phone(p, white);
    p.Line(0.15f, 0.15f, 0.85f, 0.85f, white, 0.08f);
  } else if (n == "cart") {
    p.Line(0.06f, 0.2f, 0.2f, 0.2f, white, 0.06f);
    p.Quad(0.2f, 0.28f, 0.9f, 0.28f, 0.8f, 0.62f, 0.28f, 0.62f, white);
    p.Line(0.2f, 0.2f, 0.3f, 0.72f, white, 0.06f);
    p.Line(0.3f, 0.72f, 0.82f, 0.72f, white, 0.06f);
    p.Circle(0.36f, 0.84f, 0.07f, white);
    p.Circle(0.76f, 0.84f, 0.07f, white);
  } else if (n == "clock") {
    p.Ring(0.5f, 0.5f, 0.42f, white, 0.09f);
    p.Line(0.5f, 0.5f, 0.5f, 0.24f, white, 0.08f);
    p.Line(0.5f, 0.5f, 0.7f, 0.6f, white, 0.08f);
  } else if (n == "megaphone") {
    p.Quad(0.18f, 0.40f, 0.72f, 0.16f, 0.72f, 0.84f, 0.18f, 0.60f, white);
    p.Rect(0.10f, 0.40f, 0.22f, 0.60f, white, 0.03f);
    p.Rect(0.26f, 0.58f, 0.36f, 0.82f, white, 0.03f);
    p.Arc(0.72f, 0.5f, 0.14f, -kPi / 3, kPi / 3, white, 0.05f);
    p.Arc(0.72f, 0.5f, 0.24f, -kPi / 3, kPi / 3, white, 0.05f);
  } else if (n == "skate") {
    p.Rect(0.06f, 0.46f, 0.94f, 0.58f, white, 0.06f);
    p.Circle(0.25f, 0.70f, 0.09f, white);
    p.Circle(0.75f, 0.70f, 0.09f, white);
  } else if (n == "worker") {
    p.Circle(0.5f, 0.3f, 0.18f, white);
    p.dl.PathArcTo(p.P(0.5f, 0.95f), p.L(0.38f), kPi, 2 * kPi, 24);
    p.dl.PathFillConvex(white);
  } else if (n == "hand") {  // a hand tapping with its index finger
    p.Rect(0.30f, 0.06f, 0.46f, 0.62f, white, 0.08f);
    p.Rect(0.30f, 0.44f, 0.82f, 0.94f, white, 0.16f);
    p.Circle(0.55f, 0.47f, 0.08f, white);
    p.Circle(0.67f, 0.49f, 0.08f, white);
    p.Circle(0.76f, 0.54f, 0.07f, white);
    p.Ellipse(0.25f, 0.64f, 0.15f, 0.07f, 0.7f, white);
  } else if (n == "box") {
    p.Rect(0.1f, 0.18f, 0.9f, 0.86f, p.C(0.78f, 0.55f, 0.30f), 0.04f);
    p.Rect(0.1f, 0.18f, 0.9f, 0.32f, p.C(0.66f, 0.44f, 0.22f), 0.04f);
    p.Rect(0.44f, 0.18f, 0.56f, 0.86f, p.C(0.95f, 0.85f, 0.60f));
  } else if (n == "speed") {  // a lightning bolt
    ImVec2 bolt[7] = {p.P(0.56f, 0.04f), p.P(0.72f, 0.04f), p.P(0.58f, 0.38f), p.P(0.78f, 0.38f),
                      p.P(0.38f, 0.96f), p.P(0.48f, 0.56f), p.P(0.24f, 0.56f)};
    ImVec2 upper[5] = {bolt[0], bolt[1], bolt[2], bolt[5], bolt[6]};
    ImVec2 lower[4] = {bolt[2], bolt[3], bolt[4], bolt[5]};
    SolidPieces(p, [&] {
      p.dl.AddConvexPolyFilled(upper, 5, white);
      p.dl.AddConvexPolyFilled(lower, 4, white);
    });
  } else if (n == "Vegetable") {  // a cabbage, as the store's vegetables are
    p.Ellipse(0.27f, 0.60f, 0.22f, 0.30f, 0.5f, p.C(0.37f, 0.66f, 0.20f));
    p.Ellipse(0.73f, 0.60f, 0.22f, 0.30f, -0.5f, p.C(0.37f, 0.66f, 0.20f));
    p.Circle(0.5f, 0.55f, 0.34f, p.C(0.48f, 0.75f, 0.26f));
    p.Circle(0.5f, 0.48f, 0.16f, p.C(0.71f, 0.88f, 0.48f));
    p.Line(0.5f, 0.64f, 0.5f, 0.86f, p.C(0.71f, 0.88f, 0.48f), 0.04f);
    p.Line(0.5f, 0.72f, 0.34f, 0.62f, p.C(0.71f, 0.88f, 0.48f), 0.03f);
    p.Line(0.5f, 0.72f, 0.66f, 0.62f, p.C(0.71f, 0.88f, 0.48f), 0.03f);
  } else if (n == "BreakFast") {  // a fried egg, rimmed so that its white shows on a white sign
    p.Circle(0.42f, 0.50f, 0.34f, p.C(0.80f, 0.70f, 0.55f));
    p.Circle(0.62f, 0.44f, 0.30f, p.C(0.80f, 0.70f, 0.55f));
    p.Circle(0.55f, 0.66f, 0.28f, p.C(0.80f, 0.70f, 0.55f));
    p.Circle(0.42f, 0.50f, 0.30f, p.C(1, 1, 1));
    p.Circle(0.62f, 0.44f, 0.26f, p.C(1, 1, 1));
    p.Circle(0.55f, 0.66f, 0.24f, p.C(1, 1, 1));
    p.Circle(0.52f, 0.52f, 0.18f, p.C(1.0f, 0.72f, 0.05f));
    p.Circle(0.47f, 0.47f, 0.06f, p.C(1.0f, 0.90f, 0.55f));
  } else if (n == "CleningProduct") {  // a spray bottle
    p.Rect(0.40f, 0.08f, 0.72f, 0.22f, p.C(0.55f, 0.58f, 0.65f), 0.03f);
    p.Rect(0.14f, 0.10f, 0.42f, 0.16f, p.C(0.55f, 0.58f, 0.65f), 0.02f);
    p.Quad(0.56f, 0.22f, 0.68f, 0.22f, 0.62f, 0.36f, 0.54f, 0.36f, p.C(0.45f, 0.48f, 0.55f));
    p.Rect(0.46f, 0.20f, 0.66f, 0.34f, p.C(0.50f, 0.52f, 0.60f), 0.02f);
    p.Rect(0.30f, 0.32f, 0.82f, 0.94f, p.C(0.20f, 0.55f, 0.95f), 0.10f);
    p.Rect(0.38f, 0.50f, 0.74f, 0.76f, p.C(0.85f, 0.95f, 1.0f), 0.04f);
    p.Circle(0.56f, 0.63f, 0.07f, p.C(0.30f, 0.80f, 0.95f));
  } else if (n == "Fruit") {  // an apple
    p.Circle(0.37f, 0.58f, 0.30f, p.C(0.90f, 0.15f, 0.15f));
    p.Circle(0.63f, 0.58f, 0.30f, p.C(0.90f, 0.15f, 0.15f));
    p.Circle(0.5f, 0.70f, 0.26f, p.C(0.90f, 0.15f, 0.15f));
    p.Circle(0.36f, 0.48f, 0.08f, p.C(1.0f, 0.55f, 0.50f));
    p.Line(0.5f, 0.34f, 0.54f, 0.12f, p.C(0.45f, 0.28f, 0.12f), 0.05f);
    p.Ellipse(0.66f, 0.18f, 0.13f, 0.06f, -0.5f, p.C(0.30f, 0.75f, 0.25f));
  } else if (n == "Meat") {  // a steak with its fat rim
    p.Ellipse(0.5f, 0.52f, 0.44f, 0.34f, -0.25f, p.C(0.98f, 0.90f, 0.85f));
    p.Ellipse(0.48f, 0.54f, 0.38f, 0.28f, -0.25f, p.C(0.80f, 0.18f, 0.18f));
    p.Ellipse(0.40f, 0.50f, 0.10f, 0.06f, -0.4f, p.C(0.95f, 0.55f, 0.55f));
    p.Circle(0.64f, 0.58f, 0.08f, p.C(0.98f, 0.92f, 0.88f));
  } else if (n == "Fish") {
    p.Tri(0.70f, 0.5f, 0.96f, 0.24f, 0.96f, 0.76f, p.C(0.25f, 0.55f, 0.85f));
    p.Ellipse(0.44f, 0.5f, 0.36f, 0.22f, 0, p.C(0.35f, 0.65f, 0.95f));
    p.Ellipse(0.42f, 0.58f, 0.26f, 0.09f, 0, p.C(0.75f, 0.88f, 1.0f));
    p.Tri(0.36f, 0.30f, 0.56f, 0.30f, 0.44f, 0.16f, p.C(0.25f, 0.55f, 0.85f));
    p.Circle(0.22f, 0.45f, 0.05f, p.C(1, 1, 1));
    p.Circle(0.22f, 0.45f, 0.025f, p.C(0.1f, 0.1f, 0.15f));
  } else if (n == "Drink") {  // a soda can
    p.Rect(0.28f, 0.12f, 0.72f, 0.92f, p.C(0.90f, 0.12f, 0.18f), 0.08f);
    p.Rect(0.30f, 0.08f, 0.70f, 0.18f, p.C(0.78f, 0.80f, 0.84f), 0.05f);
    p.Rect(0.30f, 0.86f, 0.70f, 0.94f, p.C(0.78f, 0.80f, 0.84f), 0.04f);
    p.Quad(0.28f, 0.50f, 0.72f, 0.40f, 0.72f, 0.52f, 0.28f, 0.62f, p.C(1, 1, 1));
    p.Rect(0.34f, 0.22f, 0.40f, 0.80f, p.C(1.0f, 0.45f, 0.45f), 0.03f);
  } else if (n == "Chicken") {  // a drumstick
    p.Line(0.56f, 0.56f, 0.80f, 0.80f, p.C(0.98f, 0.95f, 0.88f), 0.10f);
    p.Circle(0.82f, 0.74f, 0.07f, p.C(0.98f, 0.95f, 0.88f));
    p.Circle(0.74f, 0.86f, 0.07f, p.C(0.98f, 0.95f, 0.88f));
    p.Ellipse(0.40f, 0.40f, 0.32f, 0.24f, 0.8f, p.C(0.80f, 0.48f, 0.18f));
    p.Ellipse(0.32f, 0.32f, 0.12f, 0.07f, 0.8f, p.C(0.95f, 0.70f, 0.35f));
  } else if (n == "Frozen") {  // a snowflake
    ImU32 ice = p.C(0.55f, 0.85f, 1.0f);
    for (int i = 0; i < 3; ++i) {
      float a = static_cast<float>(i) * kPi / 3 + kPi / 2;
      float c = std::cos(a) * 0.44f, s = std::sin(a) * 0.44f;
      p.Line(0.5f - c, 0.5f - s, 0.5f + c, 0.5f + s, ice, 0.07f);
    }
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(i) * kPi / 3 + kPi / 2;
      float cu = 0.5f + std::cos(a) * 0.28f, cv = 0.5f + std::sin(a) * 0.28f;
      for (float side : {-1.0f, 1.0f}) {
        float b = a + side * kPi / 4;
        p.Line(cu, cv, cu + std::cos(b) * 0.13f, cv + std::sin(b) * 0.13f, ice, 0.05f);
      }
    }
    p.Circle(0.5f, 0.5f, 0.08f, ice);
  } else if (n == "Automat") {  // a vending machine
    p.Rect(0.18f, 0.04f, 0.82f, 0.96f, p.C(0.85f, 0.20f, 0.25f), 0.06f);
    p.Rect(0.25f, 0.12f, 0.60f, 0.70f, p.C(0.15f, 0.20f, 0.30f), 0.03f);
    const float colours[3][3] = {{1.0f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.4f}, {0.4f, 0.7f, 1.0f}};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        float u = 0.28f + static_cast<float>(col) * 0.105f, v = 0.16f + static_cast<float>(row) * 0.18f;
        p.Rect(u, v, u + 0.08f, v + 0.13f, p.C(colours[row][0], colours[row][1], colours[row][2]), 0.015f);
      }
    p.Rect(0.65f, 0.16f, 0.76f, 0.40f, p.C(0.30f, 0.32f, 0.38f), 0.02f);
    p.Rect(0.28f, 0.78f, 0.72f, 0.88f, p.C(0.10f, 0.10f, 0.12f), 0.02f);
  } else if (n == "Recycle") {  // a green bin with the recycling triangle
    p.Quad(0.20f, 0.24f, 0.80f, 0.24f, 0.72f, 0.94f, 0.28f, 0.94f, p.C(0.20f, 0.65f, 0.30f));
    p.Rect(0.14f, 0.14f, 0.86f, 0.24f, p.C(0.15f, 0.52f, 0.24f), 0.03f);
    p.Rect(0.42f, 0.08f, 0.58f, 0.14f, p.C(0.15f, 0.52f, 0.24f), 0.02f);
    ImU32 mark = p.C(1, 1, 1);
    const float tu[3] = {0.5f, 0.68f, 0.32f}, tv[3] = {0.40f, 0.74f, 0.74f};
    for (int i = 0; i < 3; ++i) {
      int j = (i + 1) % 3;
      float mu = tu[i] + (tu[j] - tu[i]) * 0.62f, mv = tv[i] + (tv[j] - tv[i]) * 0.62f;
      p.Line(tu[i] + (tu[j] - tu[i]) * 0.12f, tv[i] + (tv[j] - tv[i]) * 0.12f, mu, mv, mark, 0.05f);
      float du = tu[j] - tu[i], dv = tv[j] - tv[i], len = std::sqrt(du * du + dv * dv);
      du /= len;
      dv /= len;
      p.Tri(mu + du * 0.08f, mv + dv * 0.08f, mu - dv * 0.06f, mv + du * 0.06f, mu + dv * 0.06f, mv - du * 0.06f, mark);
    }
  } else {
    p.Rect(0, 0, 1, 1, white);
  }
}

}  // namespace

void UIIcons::Draw(ImDrawList& list, const std::string& name, float x, float y, float w, float h, const Color& tint,
                   float cornerRadius) {
  // A box without area or a fully transparent tint adds no vertices at all.
  if (w <= 0 || h <= 0 || tint.a <= 0) return;
  const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(tint.r, 0.0f, 1.0f), std::clamp(tint.g, 0.0f, 1.0f),
                                                          std::clamp(tint.b, 0.0f, 1.0f), std::clamp(tint.a, 0.0f, 1.0f)));
  if (name.empty()) {
    list.AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), col);
    return;
  }
  if (name == "rounded" || name == "bar") {
    float limit = std::min(w, h) * 0.5f;
    // Half of the shorter side is the largest radius that fits, and "bar" takes it for fully round
    // ends. "rounded" caps the given radius there, or uses a quarter of the shorter side when it
    // is negative. In a box of 200 by 40, "bar" gets 20, a radius of 30 becomes 20, and -1 gives
    // 10.
    float r = name == "bar" ? limit : cornerRadius >= 0 ? std::min(cornerRadius, limit) : std::min(limit, std::min(w, h) * 0.25f);
    list.AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), col, r);
    return;
  }
  float s = std::min(w, h);
  // Halving what the longer side has left over puts the square in the middle of the box.
  Pen pen{list, x + (w - s) * 0.5f, y + (h - s) * 0.5f, s, tint};
  DrawPicture(pen, name);
}

}  // namespace grocer
