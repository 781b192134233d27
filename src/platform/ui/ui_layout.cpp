/*
 * Flattens the active canvases and their children into one list of nodes in drawing order, each
 * with its rect, its transform to screen pixels, and its opacity, touch flags and clip. Build()
 * places every outermost canvas with PlaceRoot, sorts them, then lets AddSubtree walk the children
 * depth first, deriving each node from its parent's. Parents therefore come before their children
 * and later nodes lie on top, which hit testing relies on. Nodes hold plain pointers, so a list
 * must not outlive the objects in it.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/input.h"
#include "platform/render_hooks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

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

RootPlacement PlaceRoot(const Canvas& canvas, int width, int height) {
  RootPlacement p;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    float factor = canvas.ScaleFactor(width, height);
    // The rect is in canvas units: a 1920 by 1080 screen with factor 2 becomes 960 by 540, and the
    // transform scales it back up.
    p.rect = {{0, 0}, {width / factor, height / factor}};
    p.toScreen = UIAffine::Scale({factor, factor});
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
    // A w near or below zero means the point is level with or behind the camera. Dividing by 1
    // then avoids a division by zero, and ok carries the news.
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
    // Normalised coordinates span 2 across the width, so ten pixels are 20 / width: 0.02 on a
    // screen 1000 pixels wide.
    glm::vec4 side = glm::inverse(viewProjection) * glm::vec4(ndc.x + 20.0f / width, ndc.y, ndc.z, 1);
    float worldPerPixel = glm::length(glm::vec3(side) / side.w - centre) / 10.0f;
    if (worldPerPixel <= 0 || !std::isfinite(worldPerPixel)) {
      p.visible = false;
      return p;
    }
    glm::vec3 scale = t.lossyScale();
    // The object's rotation is left out, so the canvas stands upright on screen. A scale of 0.01
    // with 0.005 world units per pixel draws each canvas unit 2 pixels large.
    p.toScreen = UIAffine::Translate(screenCentre).Then(UIAffine::Scale(glm::vec2(scale) / worldPerPixel));
  } else {
    // Lay the canvas plane as it stands in the world; locally affine around its centre.
    const glm::mat4& m = t.localToWorldMatrix();
    bool okX = false, okY = false;
    // The first two matrix columns are one canvas unit along x and y in the world; their projected
    // offsets become the axes of the transform.
    glm::vec2 sx = toScreen(centre + glm::vec3(m[0]), okX) - screenCentre;
    glm::vec2 sy = toScreen(centre + glm::vec3(m[1]), okY) - screenCentre;
    p.toScreen = {sx, sy, screenCentre};
  }
  return p;
}

void AddSubtree(std::vector<UINode>& nodes, GameObject& object, int parentIndex) {
  // Copied rather than referenced, because the push_back below can move the vector's storage.
  const UINode parent = nodes[static_cast<size_t>(parentIndex)];
  // Starting from the parent's node passes on the canvas, opacity, touch flags and clip.
  UINode node = parent;
  node.object = &object;
  node.parent = parentIndex;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt && rt->enabled()) {
    node.rect = rt->LocalRect(parent.rect.size());
    node.toScreen = parent.toScreen.Then(PlaceInParent(object.transform(), rt->PivotInParent(parent.rect)));
  } else {
    // No rect of its own: it fills its parent.
    RectTransform fill;
    fill.Stretch();
    node.rect = fill.LocalRect(parent.rect.size());
    node.toScreen = parent.toScreen.Then(PlaceInParent(object.transform(), fill.PivotInParent(parent.rect)));
  }
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    if (group->ignoreParentGroups) {
      node.alpha = group->alpha;
      node.interactable = group->interactable;
      node.blocksRaycasts = group->blocksRaycasts;
    } else {
      // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25, and a flag switched off above
      // cannot be switched on again below.
      node.alpha *= group->alpha;
      node.interactable = node.interactable && group->interactable;
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
  }
  int index = static_cast<int>(nodes.size());
  nodes.push_back(node);
  if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
    UIRect bounds = nodes.back().ScreenBounds();
    UINode& self = nodes.back();
    // Must be set before the recursion, since children copy the clip from this node. The clip is
    // an upright screen box, and inside another mask only the overlap remains.
    self.clip = self.clipped ? self.clip.Intersect(bounds) : bounds;
    self.clipped = true;
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children()))
    if (child->gameObject().activeInHierarchy()) AddSubtree(nodes, child->gameObject(), index);
}

}  // namespace

std::vector<UINode> UILayout::Build(int screenWidth, int screenHeight) {
  // At least one pixel each way, because PlaceRoot divides by the width.
  screenWidth = std::max(screenWidth, 1);
  screenHeight = std::max(screenHeight, 1);
  struct Root {
    Canvas* canvas;
    RootPlacement placement;
    std::vector<int> key;
  };
  std::vector<Root> roots;
  for (Canvas* canvas : Canvas::All()) {
    // A nested canvas is reached as a child in AddSubtree instead, and its nodes keep the outer
    // canvas.
    if (!canvas->isActiveAndEnabled() || IsNested(*canvas)) continue;
    RootPlacement placement = PlaceRoot(*canvas, screenWidth, screenHeight);
    if (!placement.visible) continue;
    roots.push_back({canvas, placement, HierarchyKey(canvas->gameObject())});
  }
  // World canvases come first and so lie beneath the screen ones. Within a kind a lower
  // sortingOrder draws first, then, for world canvases, the farther one, and last the hierarchy
  // order breaks ties.
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    bool aWorld = a.canvas->renderMode == CanvasRenderMode::WorldSpace;
    bool bWorld = b.canvas->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    if (aWorld && a.placement.depth != b.placement.depth) return a.placement.depth > b.placement.depth;
    return a.key < b.key;
  });

  std::vector<UINode> nodes;
  for (const Root& root : roots) {
    GameObject& object = root.canvas->gameObject();
    UINode node;
    node.object = &object;
    node.canvas = root.canvas;
    node.rect = root.placement.rect;
    node.toScreen = root.placement.toScreen;
    // A root has no parent node, so the group's values are taken as they are and
    // ignoreParentGroups makes no difference.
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
      if (child->gameObject().activeInHierarchy()) AddSubtree(nodes, child->gameObject(), index);
  }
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
