// Building the interface's draw list. Every element is first drawn into a scratch list in a
// screen-aligned box (pixels, y down), then cut by its fill, greyed, moved through its own
// transform (rotation, squeeze) onto the screen and appended to the frame's list.
#include "platform/ui/ui_draw.h"

#include <imgui.h>
#include <imgui_internal.h>  // ImDrawListSharedData: a draw list made without an ImGui context needs it

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <optional>

#include "platform/accessibility.h"
#include "platform/game_object.h"
#include "platform/render_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/player_notice.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_icons.h"

// Written against Dear ImGui 1.86. The vertices go in through the public primitive writers; what
// lies outside the public API and must be re-checked on an upgrade: the fields of
// ImDrawListSharedData set in SharedData(), and ImDrawList::_ResetForNewFrame, which empties a
// list and sets its anti-aliasing fringe (no public call does both).
static_assert(IMGUI_VERSION_NUM == 18600, "Dear ImGui changed: re-check SharedData() and the list resets, then this");

namespace grocer {

namespace {

// Static because both draw lists of each Impl keep a pointer to it. The atlas values are read
// once, on first use, so a later change of font or white pixel is not picked up here.
ImDrawListSharedData& SharedData() {
  static ImDrawListSharedData data = [] {
    ImDrawListSharedData d;
    ImFontAtlas& atlas = UIFont::Atlas();
    d.TexUvWhitePixel = atlas.TexUvWhitePixel;
    d.TexUvLines = atlas.TexUvLines;
    d.Font = UIFont::Regular();
    d.FontSize = UIFont::BakedSize();
    d.CurveTessellationTol = 1.25f;
    d.SetCircleTessellationMaxError(0.30f);
    // ImGui skips glyphs outside the current clip rectangle. Scratch geometry may still be rotated
    // or moved afterwards, so its rectangle is made huge and real clipping is left to the frame's
    // list.
    d.ClipRectFullscreen = ImVec4(-1e6f, -1e6f, 1e6f, 1e6f);
    d.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
                     ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    return d;
  }();
  return data;
}

ImU32 ToU32(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

Color FromU32(ImU32 v) {
  ImVec4 f = ImGui::ColorConvertU32ToFloat4(v);
  return {f.x, f.y, f.z, f.w};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One element's triangles with 32-bit indices, before they go to the frame's list.
struct Mesh {
  std::vector<ImDrawVert> vertices;
  std::vector<uint32_t> indices;
};

// Flattens the scratch commands into one triangle list. Indices are relative to their command's
// VtxOffset, so it is added back. Texture and clip rectangle of the commands are not carried over.
void TakeMesh(const ImDrawList& scratch, Mesh& out) {
  out.vertices.assign(scratch.VtxBuffer.Data, scratch.VtxBuffer.Data + scratch.VtxBuffer.Size);
  out.indices.clear();
  for (const ImDrawCmd& cmd : scratch.CmdBuffer)
    for (unsigned i = 0; i < cmd.ElemCount; ++i)
      out.indices.push_back(cmd.VtxOffset + scratch.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
}

// A half-plane n . p >= c.
struct HalfPlane {
  glm::vec2 n;
  float c;
};

ImDrawVert LerpVert(const ImDrawVert& a, const ImDrawVert& b, float t) {
  ImDrawVert v;
  v.pos = ImVec2(a.pos.x + (b.pos.x - a.pos.x) * t, a.pos.y + (b.pos.y - a.pos.y) * t);
  v.uv = ImVec2(a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t);
  Color ca = FromU32(a.col), cb = FromU32(b.col);
  v.col = ToU32(Lerp(ca, cb, t));
  return v;
}

// Walks the edges in order, keeping corners on the inner side and adding a point wherever an edge
// crosses the plane. A triangle can come out with four corners, or with none when it lies wholly
// outside.
void ClipPolygon(std::vector<ImDrawVert>& poly, const HalfPlane& plane) {
  std::vector<ImDrawVert> out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const ImDrawVert& a = poly[i];
    const ImDrawVert& b = poly[(i + 1) % n];
    float da = plane.n.x * a.pos.x + plane.n.y * a.pos.y - plane.c;
    float db = plane.n.x * b.pos.x + plane.n.y * b.pos.y - plane.c;
    if (da >= 0) out.push_back(a);
    // The two distances lie on different sides here, so da - db is not zero and the factor stays
    // within 0..1. For da = 3 and db = -1 the crossing is at 0.75 of the way from a to b.
    if ((da >= 0) != (db >= 0)) out.push_back(LerpVert(a, b, da / (da - db)));
  }
  poly.swap(out);
}

// Keeps the parts of the mesh inside the union of convex regions (each an intersection of
// half-planes).
void ClipMesh(Mesh& mesh, const std::vector<std::vector<HalfPlane>>& regions) {
  // Each triangle is cut against each region separately and the pieces are all kept. Regions must
  // therefore not overlap, or translucent pixels would be blended twice. An empty region list
  // leaves an empty mesh.
  Mesh out;
  std::vector<ImDrawVert> poly;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (const auto& region : regions) {
      poly = {mesh.vertices[mesh.indices[t]], mesh.vertices[mesh.indices[t + 1]], mesh.vertices[mesh.indices[t + 2]]};
      for (const HalfPlane& plane : region) {
        ClipPolygon(poly, plane);
        if (poly.size() < 3) break;
      }
      if (poly.size() < 3) continue;
      uint32_t base = static_cast<uint32_t>(out.vertices.size());
      out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
      // The clipped polygon is convex, so a fan from its first corner covers it: five corners give
      // (0,1,2), (0,2,3) and (0,3,4).
      for (uint32_t k = 1; k + 1 < poly.size(); ++k) {
        out.indices.push_back(base);
        out.indices.push_back(base + k);
        out.indices.push_back(base + k + 1);
      }
    }
  }
  mesh = std::move(out);
}

// The regions an image's fill keeps, in its box (pixels, y down).
std::vector<std::vector<HalfPlane>> FillRegions(const Image& image, ImVec2 o, float w, float h) {
  // Each plane keeps the side its normal points to. For a fill from the left with f = 0.25 and w =
  // 200, the test -x >= -(o.x + 50) keeps the first 50 pixels.
  const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      if (image.fillOrigin == FillOrigin::Right) return {{{{1, 0}, o.x + w * (1 - f)}}};
      return {{{{-1, 0}, -(o.x + w * f)}}};
    case FillMethod::Vertical:
      if (image.fillOrigin == FillOrigin::Top) return {{{{0, -1}, -(o.y + h * f)}}};
      return {{{{0, 1}, o.y + h * (1 - f)}}};
    case FillMethod::Radial360: {
      // Angles grow clockwise on screen (y is down). The sweep is cut into quarter turns so that
      // every piece is convex.
      constexpr float kPi = 3.14159265358979f;
      float start = 0;
      switch (image.fillOrigin) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Bottom: start = kPi / 2; break;
        case FillOrigin::Left: start = kPi; break;
        case FillOrigin::Top: start = -kPi / 2; break;
      }
      float sweep = f * 2 * kPi;
      glm::vec2 c(o.x + w / 2, o.y + h / 2);
      std::vector<std::vector<HalfPlane>> regions;
      // A fill of 0.4 sweeps 144 degrees, cut into pieces of 90 and 54. The small tolerance stops
      // rounding from adding a sliver at the end.
      for (float done = 0; done < sweep - 1e-6f; done += kPi / 2) {
        float piece = std::min(kPi / 2, sweep - done);
        // Counterclockwise pieces are laid out backwards from the start, yet a0 stays the smaller
        // angle so that both normals still point into the wedge. From the top (-90 degrees) the
        // first full piece covers -180 to -90, the upper left quarter.
        float a0 = image.fillClockwise ? start + done : start - done - piece;
        float a1 = a0 + piece;
        glm::vec2 n0(-std::sin(a0), std::cos(a0));
        glm::vec2 n1(std::sin(a1), -std::cos(a1));
        regions.push_back({{n0, glm::dot(n0, c)}, {n1, glm::dot(n1, c)}});
      }
      return regions;
    }
  }
  return {};
}

}  // namespace

struct UIDrawList::Impl {
  ImDrawList list{&SharedData()};
  ImDrawList scratch{&SharedData()};
  ImDrawData data;
  ImDrawList* lists[1] = {&list};
  Mesh mesh;
  int width = 1, height = 1;
  std::vector<Span>* spans = nullptr;
  std::vector<float>* depths = nullptr;
  glm::mat4 viewProjection{1}, inverseViewProjection{1};

  // Pads the depths to the vertices drawn so far: in front of the store.
  void DepthsInFront() { depths->resize(static_cast<size_t>(list.VtxBuffer.Size), -1.0f); }

  // The vertices from `first` on belong to a sign lying in `canvas`'s plane: each gets the depth
  // of the point of that plane it covers, a little toward the camera so the floor under the sign
  // does not show through it.
  void DepthsOnPlane(const Canvas& canvas, int first) {
    const glm::mat4& m = canvas.transform().localToWorldMatrix();
    DepthsOnPlane(glm::vec3(m[3]), glm::vec3(m[2]), 0.03f, first);
  }

  // The vertices from `first` on belong to a label facing the camera: it stands upright at its
  // place in the store, as a sign on a post would, so a shopper in front of it hides it and one
  // behind it is hidden. Looking straight down, it lies across the view instead.
  void DepthsUpright(const Canvas& canvas, int first) {
    glm::vec4 nearPoint = inverseViewProjection * glm::vec4(0, 0, -1, 1);
    glm::vec4 farPoint = inverseViewProjection * glm::vec4(0, 0, 1, 1);
    const glm::vec3 view = glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 normal(view.x, 0, view.z);
    if (glm::dot(normal, normal) < 1e-6f * glm::dot(view, view)) normal = view;
    constexpr float kLift = 0.2f;  // world units toward the camera: clear of the post it hangs on
    DepthsOnPlane(canvas.transform().position(), glm::normalize(normal), kLift, first);
  }

  // Gives the vertices from `first` on the depth of the point they cover on the plane through
  // `origin` across `normal`, moved `lift` world units toward the camera.
  void DepthsOnPlane(glm::vec3 origin, glm::vec3 normal, float lift, int first) {
    DepthsInFront();
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
      const ImVec2 p = list.VtxBuffer[i].pos;
      const glm::vec2 ndc(p.x / static_cast<float>(width) * 2 - 1, 1 - p.y / static_cast<float>(height) * 2);
      glm::vec4 nearPoint = inverseViewProjection * glm::vec4(ndc, -1, 1);
      glm::vec4 farPoint = inverseViewProjection * glm::vec4(ndc, 1, 1);
      const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
      const float along = glm::dot(normal, b - a);
      if (std::abs(along) < 1e-8f) continue;
      const float t = glm::dot(normal, origin - a) / along;
      const glm::vec3 onPlane = a + (b - a) * t;
      const glm::vec3 lifted = onPlane + glm::normalize(a - onPlane) * lift;
      const glm::vec4 clip = viewProjection * glm::vec4(lifted, 1);
      if (clip.w > 1e-6f) (*depths)[static_cast<size_t>(i)] = std::clamp(clip.z / clip.w, -1.0f, 1.0f);
    }
  }

  // Starts one element; each use is followed by drawing into `scratch` and then Commit. The atlas
  // texture bound here does not travel with the mesh, so what is drawn has to sample the same
  // atlas that Build binds on the frame's list.
  void BeginScratch() {
    scratch._ResetForNewFrame();
    scratch.PushClipRectFullScreen();
    scratch.PushTextureID(UIFont::Atlas().TexID);
  }

  // Moves the scratch geometry through `toScreen` (box pixels -> screen pixels), greys and cuts
  // it, and appends it to the frame's list.
  void Commit(const UIAffine* toScreen, const std::vector<std::vector<HalfPlane>>* fill = nullptr,
              float effect = 0, float brightness = 1) {
    TakeMesh(scratch, mesh);
    if (mesh.indices.empty()) return;
    // Cutting comes before the move, because the fill regions are given in box pixels. Reversing
    // the two would cut a rotated image along the wrong lines.
    if (fill) ClipMesh(mesh, *fill);
    if (effect > 0)
      for (ImDrawVert& v : mesh.vertices) v.col = ToU32(Image::ApplyGreyscale(FromU32(v.col), effect, brightness));
    if (toScreen)
      for (ImDrawVert& v : mesh.vertices) {
        glm::vec2 p = toScreen->Apply({v.pos.x, v.pos.y});
        v.pos = ImVec2(p.x, p.y);
      }
    Append();
  }

  // Through the list's public primitive writers. PrimReserve may start a new draw command (past
  // 64K vertices); indices count from the first vertex of the list's last command.
  void Append() {
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    const int indexCount = static_cast<int>(mesh.indices.size());
    if (vertexCount == 0 || indexCount == 0 || vertexCount >= 65536) return;
    list.PrimReserve(indexCount, vertexCount);
    const unsigned base = static_cast<unsigned>(list.VtxBuffer.Size - vertexCount) - list.CmdBuffer.back().VtxOffset;
    for (const ImDrawVert& v : mesh.vertices) list.PrimWriteVtx(v.pos, v.uv, v.col);
    for (const auto index : mesh.indices) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + index));
  }

  void DrawText(const Text& text, ImVec2 o, float w, float h, float k, float alpha) {
    if (text.text.empty()) return;
    const TextSetting set = TextLayout::Set(text, w, h, k);
    ImFont* font = set.font;
    const float size = set.size;
    const std::vector<TextLine>& lines = set.lines;
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float total = size * static_cast<float>(lines.size());
    const float top = row == 0 ? 0 : row == 1 ? (h - total) * 0.5f : h - total;
    Color main = text.color;
    main.a *= alpha;
    Color outline = text.outlineColor;
    outline.a *= alpha;
    const float outlinePx = text.outlineWidth * k;
    const bool fakeBold = text.bold && !UIFont::HasBoldFace();
    for (size_t i = 0; i < lines.size(); ++i) {
      const TextLine& l = lines[i];
      if (l.begin == l.end) continue;
      float left = column == 0 ? 0 : column == 1 ? (w - l.width) * 0.5f : w - l.width;
      ImVec2 pos(std::round(o.x + left), std::round(o.y + top + size * static_cast<float>(i)));
      if (outlinePx > 0) {
        for (int d = 0; d < 8; ++d) {
          float a = static_cast<float>(d) * 3.14159265f / 4;
          ImVec2 p(pos.x + std::cos(a) * outlinePx, pos.y + std::sin(a) * outlinePx);
          scratch.AddText(font, size, p, ToU32(outline), l.begin, l.end);
        }
      }
      scratch.AddText(font, size, pos, ToU32(main), l.begin, l.end);
      if (fakeBold) scratch.AddText(font, size, ImVec2(pos.x + std::max(1.0f, size / 24), pos.y), ToU32(main), l.begin, l.end);
    }
  }

  // Draws a node's image, then its text, then its stick, so later ones lie on top. Each goes
  // through its own BeginScratch and Commit, because the image may need a fill cut and grey effect
  // that must not touch the text.
  void DrawNode(const UINode& node) {
    const float k = node.PixelScale();
    // Besides skipping invisible nodes, this guards the divisions by k further down.
    if (k <= 1e-6f || node.alpha <= 0.001f) return;
    GameObject& object = *node.object;
    const auto* image = object.GetComponent<Image>();
    const auto* text = object.GetComponent<Text>();
    const auto* stick = object.GetComponent<Joystick>();
    const bool drawImage = image && image->enabled() && image->color.a > 0;
    const bool drawText = text && text->enabled() && !text->text.empty();
    const bool drawStick = stick && stick->enabled() && stick->visible();
    if (!drawImage && !drawText && !drawStick) return;

    const float H = static_cast<float>(height);
    // The element's box: screen-aligned, at its top-left corner's screen place, k pixels per unit.
    glm::vec2 topLeft = node.toScreen.Apply({node.rect.min.x, node.rect.max.y});
    ImVec2 o(topLeft.x, H - topLeft.y);
    const float w = node.rect.size().x * k, h = node.rect.size().y * k;
    const UIAffine flip{{1, 0}, {0, -1}, {0, H}};
    const UIAffine boxToLocal{{1 / k, 0}, {0, -1 / k}, {node.rect.min.x, node.rect.max.y}};
    // Read from right to left: move the box to the origin, turn pixels into local units, apply the
    // node's map, then flip y to point down. With k = 2 and the rect's top-left at (-50, 20), the
    // box point 10 right and 6 down of `o` becomes local (-45, 17).
    UIAffine toScreen = flip.Then(node.toScreen).Then(boxToLocal).Then(UIAffine::Translate({-o.x, -o.y}));
    // An unrotated, unsqueezed node gives the identity within tolerance. Its vertices are then
    // left as drawn, so rounded text positions survive exactly.
    const bool plain = std::abs(toScreen.xAxis.x - 1) < 1e-4f && std::abs(toScreen.yAxis.y - 1) < 1e-4f &&
                       std::abs(toScreen.xAxis.y) < 1e-4f && std::abs(toScreen.yAxis.x) < 1e-4f &&
                       glm::length(toScreen.origin) < 1e-3f;
    const UIAffine* move = plain ? nullptr : &toScreen;

    if (node.clipped) {
      // The flip of y turns the clip's max.y into its top edge. Passing false replaces the frame's
      // clip rectangle instead of intersecting with it, until PopClipRect below restores it.
      list.PushClipRect(ImVec2(node.clip.min.x, H - node.clip.max.y), ImVec2(node.clip.max.x, H - node.clip.min.y), false);
    }
    const int firstVertex = list.VtxBuffer.Size;
    if (drawImage) {
      Color tint = image->color;
      if (const auto* button = object.GetComponent<Button>(); button && button->enabled())
        tint = Multiply(tint, button->CurrentTint());
      tint.a *= node.alpha;
      BeginScratch();
      // A negative radius is passed on as -1 without scaling by k.
      float radius = image->cornerRadius >= 0 ? image->cornerRadius * k : -1;
      UIIcons::Draw(scratch, image->sprite.name, o.x, o.y, w, h, tint, radius);
      // A fill of zero or less commits nothing, and a full image skips the cutting altogether.
      if (image->fillAmount < 1) {
        if (image->fillAmount > 0) {
          auto regions = FillRegions(*image, o, w, h);
          Commit(move, &regions, image->effectAmount, image->brightnessAmount);
        }
      } else {
        Commit(move, nullptr, image->effectAmount, image->brightnessAmount);
      }
    }
    if (drawText) {
      BeginScratch();
      DrawText(*text, o, w, h, k, node.alpha);
      Commit(move);
    }
    if (drawStick) {
      BeginScratch();
      const float ppu = stick->pixelsPerUnit();
      glm::vec2 ring = stick->ringCentre(), knob = stick->knobCentre();
      ImVec2 r(ring.x, H - ring.y), kn(knob.x, H - knob.y);
      Color fill = stick->ringColor, edge = stick->ringColor, knobColor = stick->knobColor;
      fill.a *= 0.35f * node.alpha;
      edge.a *= node.alpha;
      knobColor.a *= node.alpha;
      scratch.AddCircleFilled(r, stick->radius * ppu, ToU32(fill));
      scratch.AddCircle(r, stick->radius * ppu, ToU32(edge), 0, std::max(2.0f, 6 * ppu));
      scratch.AddCircleFilled(kn, stick->knobRadius * ppu, ToU32(knobColor));
      // The stick's centres are already screen pixels, not box pixels, so the geometry goes out
      // without the node's transform.
      Commit(nullptr);
    }
    if (node.clipped) list.PopClipRect();
    // One span covers all that this node appended, which works because nothing else is drawn in
    // between. Nodes that added no vertices get no span.
    if (list.VtxBuffer.Size > firstVertex) spans->push_back({&object, firstVertex, list.VtxBuffer.Size - firstVertex});
  }

  void DrawFloatingTexts() {
    std::vector<FloatingTextState> popups = FloatingText::Active();
    if (popups.empty()) return;
    const float factor = ScreenArea::ShortSideScale(width, height);
    ImFont* font = UIFont::Bold();
    for (const FloatingTextState& p : popups) {
      glm::vec4 clip = viewProjection * glm::vec4(p.worldPosition, 1);
      if (clip.w <= 1e-5f || p.color.a <= 0) continue;
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      ImVec2 at((ndc.x + 1) * 0.5f * static_cast<float>(width), (1 - ndc.y) * 0.5f * static_cast<float>(height));
      float size = FloatingText::fontSize * factor * p.scale;
      ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, p.text.c_str());
      ImVec2 pos(at.x - extent.x * 0.5f, at.y - extent.y * 0.5f);
      BeginScratch();
      Color outline(0, 0, 0, 0.6f * p.color.a);
      float o = std::max(1.5f, size / 16);
      for (int d = 0; d < 8; ++d) {
        float a = static_cast<float>(d) * 3.14159265f / 4;
        scratch.AddText(font, size, ImVec2(pos.x + std::cos(a) * o, pos.y + std::sin(a) * o), ToU32(outline), p.text.c_str());
      }
      scratch.AddText(font, size, pos, ToU32(p.color), p.text.c_str());
      Commit(nullptr);
    }
  }

  // PlayerNotice: white text on a dark band over the store, above the buttons along the bottom.
  void DrawNotice() {
    std::optional<std::string> text = PlayerNotice::Current();
    if (!text) return;
    ImFont* font = UIFont::Bold();
    float size = 40 * ScreenArea::ShortSideScale(width, height);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, static_cast<float>(width) * 0.9f, text->c_str());
    ImVec2 pos((static_cast<float>(width) - extent.x) * 0.5f, static_cast<float>(height) * 0.7f - extent.y * 0.5f);
    BeginScratch();
    scratch.AddRectFilled(ImVec2(pos.x - size * 0.5f, pos.y - size * 0.25f),
                          ImVec2(pos.x + extent.x + size * 0.5f, pos.y + extent.y + size * 0.25f), ToU32(Color(0, 0, 0, 0.7f)),
                          size * 0.3f);
    scratch.AddText(font, size, pos, ToU32(Color(1, 1, 1, 1)), text->c_str(), nullptr, static_cast<float>(width) * 0.9f);
    Commit(nullptr);
  }
};

UIDrawList::UIDrawList() : impl_(std::make_unique<Impl>()) {}
UIDrawList::~UIDrawList() = default;

ImDrawList& UIDrawList::list() { return impl_->list; }

// Totals are read when this is called, so call it after Build. The result points into this
// object's buffers, which the next Build rewrites.
ImDrawData& UIDrawList::data() {
  ImDrawData& d = impl_->data;
  d.Valid = true;
  d.CmdLists = impl_->lists;
  d.CmdListsCount = 1;
  d.TotalVtxCount = impl_->list.VtxBuffer.Size;
  d.TotalIdxCount = impl_->list.IdxBuffer.Size;
  d.DisplayPos = ImVec2(0, 0);
  d.DisplaySize = ImVec2(static_cast<float>(impl_->width), static_cast<float>(impl_->height));
  d.FramebufferScale = ImVec2(1, 1);
  return d;
}

void UIDrawList::Build(int width, int height) {
  std::vector<UINode> nodes = UILayout::Build(width, height);
  Build(nodes, width, height);
}

void UIDrawList::Build(const std::vector<UINode>& nodes, int width, int height) {
  Impl& d = *impl_;
  d.width = std::max(width, 1);
  d.height = std::max(height, 1);
  d.spans = &spans_;
  spans_.clear();
  d.depths = &depths_;
  depths_.clear();
  d.viewProjection = RenderHooks::ViewProjection()(d.width, d.height);
  d.inverseViewProjection = glm::inverse(d.viewProjection);
  d.list._ResetForNewFrame();
  d.list.PushClipRect(ImVec2(0, 0), ImVec2(static_cast<float>(d.width), static_cast<float>(d.height)), false);
  d.list.PushTextureID(UIFont::Atlas().TexID);
  bool popupsDrawn = false;
  for (const UINode& node : nodes) {
    if (!popupsDrawn && node.layer > UILayer::Labels) {
      d.DrawFloatingTexts();
      popupsDrawn = true;
    }
    const int first = d.list.VtxBuffer.Size;
    d.DrawNode(node);
    const bool inStore = node.canvas->renderMode == CanvasRenderMode::WorldSpace;
    if (inStore && node.layer == UILayer::World) d.DepthsOnPlane(*node.canvas, first);
    else if (inStore && node.layer == UILayer::Labels) d.DepthsUpright(*node.canvas, first);
    else d.DepthsInFront();
  }
  if (!popupsDrawn) d.DrawFloatingTexts();
  d.DrawNotice();
  d.DepthsInFront();
}

// Sums all spans of the object, and gives 0 for one that drew nothing. Popups and the notice have
// no spans, so they are not counted.
int UIDrawList::VertexCount(const GameObject& object) const {
  int count = 0;
  for (const Span& s : spans_)
    if (s.object == &object) count += s.vertexCount;
  return count;
}

// Gives screen pixels with y down, so min.y is the top edge. Fill cuts are included, but a clip
// rectangle does not shrink the bounds since it leaves vertices in place. An object that drew
// nothing gives a zero rect at the origin.
UIRect UIDrawList::VertexBounds(const GameObject& object) const {
  UIRect r;
  bool any = false;
  const ImDrawList& list = impl_->list;
  for (const Span& s : spans_) {
    if (s.object != &object) continue;
    for (int i = s.firstVertex; i < s.firstVertex + s.vertexCount; ++i) {
      glm::vec2 p(list.VtxBuffer[i].pos.x, list.VtxBuffer[i].pos.y);
      if (!any) r = {p, p};
      r.min = glm::min(r.min, p);
      r.max = glm::max(r.max, p);
      any = true;
    }
  }
  return r;
}

}  // namespace grocer
