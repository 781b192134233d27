#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/render_hooks.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/fit_in_screen.h"
#include "platform/ui/landscape_rect.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/tall_rect.h"

namespace grocer {

// The determinant is the screen area of one local unit square, and its root the side of an equal
// square: a scale of 2 by 8 gives 4.
float UINode::PixelScale() const { return std::sqrt(std::abs(toScreen.Determinant())); }

bool UINode::ToLocal(glm::vec2 screen, glm::vec2& local) const {
  UIAffine inverse;
  // Without an inverse, local stays untouched and Contains() answers false.
  if (!toScreen.Invert(inverse)) return false;
  local = inverse.Apply(screen);
  return true;
}

bool UINode::Contains(glm::vec2 screen) const {
  if (clipped && !clip.Contains(screen)) return false;
  glm::vec2 local;
  return ToLocal(screen, local) && rect.Contains(local);
}

UIRect UINode::ScreenBounds() const {
  glm::vec2 corners[4] = {toScreen.Apply(rect.min), toScreen.Apply({rect.max.x, rect.min.y}),
                          toScreen.Apply(rect.max), toScreen.Apply({rect.min.x, rect.max.y})};
  UIRect r{corners[0], corners[0]};
  // A turned rect is no longer aligned with the screen, so the box is grown around all four
  // corners and can be larger than the rect itself.
  for (const glm::vec2& c : corners) {
    r.min = glm::min(r.min, c);
    r.max = glm::max(r.max, c);
  }
  return r;
}

namespace {

// A canvas inside another enabled canvas is drawn as part of the outer one.
bool IsNested(const Canvas& canvas) {
  for (Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (auto* outer = t->gameObject().GetComponent<Canvas>(); outer && outer->isActiveAndEnabled()) return true;
  return false;
}

// Lists the sibling positions from the root down, so comparing two keys gives depth-first order:
// {2} comes before {2, 0}, which comes before {2, 1}.
std::vector<int> HierarchyKey(const GameObject& object) {
  std::vector<int> key;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    key.push_back(t->parent() ? t->GetSiblingIndex() : object.scene().RootIndex(t->gameObject()));
  std::reverse(key.begin(), key.end());
  return key;
}

// How a child element sits in its parent: the Transform's z rotation and x/y scale turn it about
// its pivot (tweens squeeze buttons and spin icons this way), and the Transform's local x/y adds
// to the anchored position (so local-move tweens work on interface objects too).
UIAffine PlaceInParent(const Transform& t, glm::vec2 pivotInParent) {
  glm::vec3 xAxis = t.localRotation() * glm::vec3(1, 0, 0);
  float angle = std::atan2(xAxis.y, xAxis.x);
  glm::vec3 scale = t.localScale();
  glm::vec2 offset = pivotInParent + glm::vec2(t.localPosition());
  // A point is scaled first, then turned, then moved, which keeps the pivot fixed at the offset.
  return UIAffine::Translate(offset).Then(UIAffine::Rotate(angle)).Then(UIAffine::Scale({scale.x, scale.y}));
}

struct RootPlacement {
  UIRect rect;
  UIAffine toScreen;
  float depth = 0;  ///< distance along the view; far canvases draw first
  bool visible = true;
};

// The layer an element is on: its own InterfaceLayer's, or else `inherited`.
UILayer LayerOf(const GameObject& object, UILayer inherited, bool& modal) {
  modal = false;
  const auto* layer = object.GetComponent<InterfaceLayer>();
  if (!layer || !layer->enabled()) return inherited;
  modal = layer->modal;
  return layer->layer;
}

UILayer CanvasLayer(const Canvas& canvas) {
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) return UILayer::Hud;
  return canvas.faceCamera ? UILayer::Labels : UILayer::World;
}

RootPlacement PlaceRoot(const Canvas& canvas, UILayer layer, int width, int height) {
  RootPlacement p;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    float factor = canvas.ScaleFactor(width, height);
    UIRect area = ScreenArea::ForLayer(layer, width, height);
    p.rect = {{0, 0}, area.size() / factor};
    p.toScreen = UIAffine::Translate(area.min).Then(UIAffine::Scale({factor, factor}));
    return p;
  }
  // World space: the canvas's own rect around its object, projected by the main camera.
  const RectTransform* rt = canvas.GetComponent<RectTransform>();
  p.rect = rt ? rt->LocalRect({0, 0}) : UIRect{{-50, -50}, {50, 50}};
  glm::mat4 viewProjection = RenderHooks::ViewProjection()(width, height);
  const Transform& t = canvas.transform();
  glm::vec3 centre = t.position();
  auto toScreen = [&](glm::vec3 world, bool& ok) {
    glm::vec4 clip = viewProjection * glm::vec4(world, 1);
    ok = clip.w > 1e-5f;
    glm::vec2 ndc = glm::vec2(clip) / (ok ? clip.w : 1.0f);
    return glm::vec2((ndc.x + 1) * 0.5f * width, (ndc.y + 1) * 0.5f * height);
  };
  bool ok = false;
  glm::vec2 screenCentre = toScreen(centre, ok);
  glm::vec4 clipCentre = viewProjection * glm::vec4(centre, 1);
  p.depth = clipCentre.w;
  if (!ok) {
    p.visible = false;
    return p;
  }
  if (canvas.faceCamera) {
    // World units per pixel at the canvas's depth: unproject a point ten pixels to the side.
    glm::vec3 ndc = glm::vec3(clipCentre) / clipCentre.w;
    glm::vec4 side = glm::inverse(viewProjection) * glm::vec4(ndc.x + 20.0f / width, ndc.y, ndc.z, 1);
    float worldPerPixel = glm::length(glm::vec3(side) / side.w - centre) / 10.0f;
    if (worldPerPixel <= 0 || !std::isfinite(worldPerPixel)) {
      p.visible = false;
      return p;
    }
    glm::vec3 scale = t.lossyScale();
    p.toScreen = UIAffine::Translate(screenCentre).Then(UIAffine::Scale(glm::vec2(scale) / worldPerPixel));
  } else {
    // Lay the canvas plane as it stands in the world; locally affine around its centre.
    const glm::mat4& m = t.localToWorldMatrix();
    bool okX = false, okY = false;
    glm::vec2 sx = toScreen(centre + glm::vec3(m[0]), okX) - screenCentre;
    glm::vec2 sy = toScreen(centre + glm::vec3(m[1]), okY) - screenCentre;
    p.toScreen = {sx, sy, screenCentre};
  }
  return p;
}

// Shrinks and moves `node` (and so everything below it) to lie inside its root canvas's rect.
void FitInsideCanvas(const std::vector<UINode>& nodes, UINode& node, float marginUnits) {
  int root = node.parent;
  while (root >= 0 && nodes[static_cast<size_t>(root)].parent >= 0) root = nodes[static_cast<size_t>(root)].parent;
  if (root < 0) return;
  const UINode& canvas = nodes[static_cast<size_t>(root)];
  UIRect area = canvas.ScreenBounds();
  float margin = marginUnits * canvas.PixelScale();
  area.min += glm::vec2(margin);
  area.max -= glm::vec2(margin);
  const UIRect bounds = node.ScreenBounds();
  const glm::vec2 size = bounds.size(), room = area.size();
  if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
  const float shrink = std::min({1.0f, room.x / size.x, room.y / size.y});
  const glm::vec2 half = size * shrink * 0.5f;
  const glm::vec2 centre = glm::clamp(bounds.center(), area.min + half, glm::max(area.max - half, area.min + half));
  node.toScreen = UIAffine::Translate(centre)
                      .Then(UIAffine::Scale({shrink, shrink}))
                      .Then(UIAffine::Translate(-bounds.center()))
                      .Then(node.toScreen);
}

// The size in units of the canvas `node` belongs to.
glm::vec2 CanvasSize(const std::vector<UINode>& nodes, const UINode& node) {
  const UINode* root = &node;
  while (root->parent >= 0) root = &nodes[static_cast<size_t>(root->parent)];
  return root->rect.size();
}

// The canvas `node` belongs to is wider than tall.
bool OnLandscapeCanvas(const std::vector<UINode>& nodes, const UINode& node) {
  const glm::vec2 size = CanvasSize(nodes, node);
  return size.x > size.y;
}

// Lays out `object` and what is under it; a panel that keeps elements clear is noted in `besideKept`
// to be placed once everything is laid out (FitBesideKept).
void AddSubtree(std::vector<UINode>& nodes, GameObject& object, int parentIndex, std::vector<size_t>& besideKept) {
  const UINode parent = nodes[static_cast<size_t>(parentIndex)];
  UINode node = parent;
  node.object = &object;
  node.parent = parentIndex;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  RectTransform shaped;  // the place a landscape or tall canvas gives it instead
  float landscapeScale = 1;
  if (const auto* alt = object.GetComponent<LandscapeRect>();
      alt && alt->enabled() && OnLandscapeCanvas(nodes, parent)) {
    alt->ApplyTo(shaped);
    landscapeScale = alt->scale > 0 ? alt->scale : 1;
    rt = &shaped;
  } else if (const auto* tall = object.GetComponent<TallRect>();
             tall && tall->enabled() && tall->Holds(CanvasSize(nodes, parent))) {
    tall->ApplyTo(shaped);
    rt = &shaped;
  }
  if (rt && rt->enabled()) {
    node.rect = rt->LocalRect(parent.rect.size());
    node.toScreen = parent.toScreen.Then(PlaceInParent(object.transform(), rt->PivotInParent(parent.rect)));
    if (landscapeScale != 1) {
      // Scaled about its pivot: the rect shrinks by the scale, and so does everything inside.
      node.rect = {node.rect.min / landscapeScale, node.rect.max / landscapeScale};
      node.toScreen = node.toScreen.Then(UIAffine::Scale({landscapeScale, landscapeScale}));
    }
  } else {
    // No rect of its own: it fills its parent.
    RectTransform fill;
    fill.Stretch();
    node.rect = fill.LocalRect(parent.rect.size());
    node.toScreen = parent.toScreen.Then(PlaceInParent(object.transform(), fill.PivotInParent(parent.rect)));
  }
  node.layer = LayerOf(object, parent.layer, node.modal);
  bool placeLater = false;
  if (auto* fit = object.GetComponent<FitInScreen>(); fit && fit->enabled()) {
    placeLater = !fit->keepClear.empty();
    if (!placeLater) FitInsideCanvas(nodes, node, fit->margin);
  }
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    if (group->ignoreParentGroups) {
      node.alpha = group->alpha;
      node.interactable = group->interactable;
      node.blocksRaycasts = group->blocksRaycasts;
    } else {
      node.alpha *= group->alpha;
      node.interactable = node.interactable && group->interactable;
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
  }
  int index = static_cast<int>(nodes.size());
  nodes.push_back(node);
  if (placeLater) besideKept.push_back(static_cast<size_t>(index));
  if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
    UIRect bounds = nodes.back().ScreenBounds();
    UINode& self = nodes.back();
    self.clip = self.clipped ? self.clip.Intersect(bounds) : bounds;
    self.clipped = true;
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children()))
    if (child->gameObject().activeInHierarchy()) AddSubtree(nodes, child->gameObject(), index, besideKept);
}

// Moves node `index` and everything under it (the nodes after it, in the order they were laid out,
// down to the next one that is not below it) by `move`, in screen pixels.
void MoveSubtree(std::vector<UINode>& nodes, size_t index, const UIAffine& move) {
  for (size_t j = index; j < nodes.size() && (j == index || nodes[j].parent >= static_cast<int>(index)); ++j) {
    UINode& n = nodes[j];
    n.toScreen = move.Then(n.toScreen);
    if (n.clipped) n.clip = {move.Apply(n.clip.min), move.Apply(n.clip.max)};
  }
}

// The screen bounds of node `index` with everything under it (a caption beside its bar).
UIRect SubtreeBounds(const std::vector<UINode>& nodes, size_t index) {
  UIRect all = nodes[index].ScreenBounds();
  for (size_t j = index + 1; j < nodes.size() && nodes[j].parent >= static_cast<int>(index); ++j) {
    if (nodes[j].alpha <= 0.001f) continue;
    const UIRect r = nodes[j].ScreenBounds();
    all = {glm::min(all.min, r.min), glm::max(all.max, r.max)};
  }
  return all;
}

// Panels that leave elements in view are placed beside those elements once all are laid out. The
// room is chosen for the panel at its full size, so a panel that grows as it opens keeps its place.
void FitBesideKept(std::vector<UINode>& nodes, const std::vector<size_t>& besideKept) {
  for (size_t i : besideKept) {
    const auto* fit = nodes[i].object->GetComponent<FitInScreen>();
    if (nodes[i].parent < 0) continue;
    int root = nodes[i].parent;
    while (nodes[static_cast<size_t>(root)].parent >= 0) root = nodes[static_cast<size_t>(root)].parent;
    const UINode& canvas = nodes[static_cast<size_t>(root)];
    const float margin = fit->margin * canvas.PixelScale();
    UIRect area = canvas.ScreenBounds();
    area.min += glm::vec2(margin);
    area.max -= glm::vec2(margin);
    std::vector<UIRect> kept;
    for (const Ref<GameObject>& element : fit->keepClear) {
      const int k = element ? UILayout::Find(nodes, *element) : -1;
      if (k >= 0 && nodes[static_cast<size_t>(k)].alpha > 0.001f)
        kept.push_back(SubtreeBounds(nodes, static_cast<size_t>(k)));
    }
    const UIRect bounds = nodes[i].ScreenBounds();
    if (fit->keepPlace) {
      const glm::vec2 pivot = nodes[i].toScreen.Apply({0, 0});
      const float share = FitInScreen::ShrinkInPlace(bounds, pivot, kept, margin);
      if (share < 1)
        MoveSubtree(nodes, i,
                    UIAffine::Translate(pivot).Then(UIAffine::Scale({share, share})).Then(UIAffine::Translate(-pivot)));
      continue;
    }
    const float grown = nodes[i].object->transform().localScale().x;
    const glm::vec2 full = grown > 1e-3f ? bounds.size() / grown : bounds.size();
    if (full.x <= 0 || full.y <= 0) continue;
    const UIRect placed = FitInScreen::Place(area, kept, full, bounds.center(), margin);
    const float shrink = placed.size().x / full.x;
    MoveSubtree(nodes, i,
                UIAffine::Translate(placed.center())
                    .Then(UIAffine::Scale({shrink, shrink}))
                    .Then(UIAffine::Translate(-bounds.center())));
  }
}

// Puts the nodes in layer order, keeping the order within each layer; parents are found again.
std::vector<UINode> SortByLayer(std::vector<UINode> nodes) {
  std::vector<int> order(nodes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return nodes[static_cast<size_t>(a)].layer < nodes[static_cast<size_t>(b)].layer;
  });
  std::vector<int> newIndex(nodes.size());
  for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i])] = static_cast<int>(i);
  std::vector<UINode> sorted;
  sorted.reserve(nodes.size());
  for (int old : order) {
    sorted.push_back(nodes[static_cast<size_t>(old)]);
    int& parent = sorted.back().parent;
    if (parent >= 0) parent = newIndex[static_cast<size_t>(parent)];
  }
  return sorted;
}

// While a modal panel is shown, the guidance it would cut through (the quest panel, a warning)
// steps aside: drawn half hidden under a panel's edge it only confuses.
void GuidanceStepsAside(std::vector<UINode>& nodes) {
  std::vector<UIRect> modals;
  for (const UINode& n : nodes)
    if (n.modal && n.layer > UILayer::Guidance && n.alpha > 0.001f) modals.push_back(n.ScreenBounds());
  if (modals.empty()) return;
  std::vector<char> aside(nodes.size(), 0);
  for (size_t i = 0; i < nodes.size(); ++i) {
    UINode& n = nodes[i];
    if (n.layer != UILayer::Guidance) continue;
    const bool top = n.parent < 0 || nodes[static_cast<size_t>(n.parent)].layer != UILayer::Guidance;
    if (top) {
      UIRect bounds = n.ScreenBounds();
      for (const UIRect& m : modals) {
        UIRect i2 = bounds.Intersect(m);
        if (i2.max.x > i2.min.x && i2.max.y > i2.min.y) aside[i] = 1;
      }
    } else {
      aside[i] = aside[static_cast<size_t>(n.parent)];
    }
    if (aside[i]) {
      n.alpha = 0;
      n.blocksRaycasts = false;
    }
  }
}

}  // namespace

std::vector<UINode> UILayout::Build(int screenWidth, int screenHeight) {
  screenWidth = std::max(screenWidth, 1);
  screenHeight = std::max(screenHeight, 1);
  struct Root {
    Canvas* canvas;
    RootPlacement placement;
    std::vector<int> key;
    UILayer layer;
    bool modal;
  };
  std::vector<Root> roots;
  for (Canvas* canvas : Canvas::All()) {
    if (!canvas->isActiveAndEnabled() || IsNested(*canvas)) continue;
    bool modal = false;
    UILayer layer = LayerOf(canvas->gameObject(), CanvasLayer(*canvas), modal);
    RootPlacement placement = PlaceRoot(*canvas, layer, screenWidth, screenHeight);
    if (!placement.visible) continue;
    roots.push_back({canvas, placement, HierarchyKey(canvas->gameObject()), layer, modal});
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    bool aWorld = a.canvas->renderMode == CanvasRenderMode::WorldSpace;
    bool bWorld = b.canvas->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    if (aWorld && a.placement.depth != b.placement.depth) return a.placement.depth > b.placement.depth;
    return a.key < b.key;
  });

  std::vector<UINode> nodes;
  std::vector<size_t> besideKept;
  for (const Root& root : roots) {
    GameObject& object = root.canvas->gameObject();
    UINode node;
    node.object = &object;
    node.canvas = root.canvas;
    node.rect = root.placement.rect;
    node.toScreen = root.placement.toScreen;
    node.layer = root.layer;
    node.modal = root.modal;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
      node.alpha = group->alpha;
      node.interactable = group->interactable;
      node.blocksRaycasts = group->blocksRaycasts;
    }
    int index = static_cast<int>(nodes.size());
    nodes.push_back(node);
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
      nodes.back().clip = nodes.back().ScreenBounds();
      nodes.back().clipped = true;
    }
    for (Transform* child : std::vector<Transform*>(object.transform().children()))
      if (child->gameObject().activeInHierarchy()) AddSubtree(nodes, child->gameObject(), index, besideKept);
  }
  FitBesideKept(nodes, besideKept);
  nodes = SortByLayer(std::move(nodes));
  GuidanceStepsAside(nodes);
  return nodes;
}

std::vector<UINode> UILayout::BuildForScreen() { return Build(Input::screenWidth(), Input::screenHeight()); }

// Returns -1 when the object has no node, for instance because it is inactive or its canvas is
// behind the camera.
int UILayout::Find(const std::vector<UINode>& nodes, const GameObject& object) {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].object == &object) return static_cast<int>(i);
  return -1;
}

}  // namespace grocer
