// UILayout: the interface of one frame laid out flat: every active object under an enabled canvas,
// in drawing order (later = on top), with its rect, where it lands on the screen, and what its
// canvas groups and masks say. Touch routing walks it backwards, drawing forwards; neither needs
// a GL context.
#pragma once

#include <vector>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layer.h"

namespace grocer {

class Canvas;
class GameObject;

struct UINode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;    ///< the root canvas this node belongs to
  int parent = -1;             ///< index of the parent node; -1 for a canvas root
  UIRect rect;                 ///< own rect in local canvas units, relative to the pivot
  UIAffine toScreen;           ///< local canvas units to screen pixels (origin bottom-left, y up)
  float alpha = 1;             ///< product of the canvas groups above
  bool interactable = true;    ///< the canvas groups above allow interaction
  bool blocksRaycasts = true;  ///< the canvas groups above let touches land here
  bool clipped = false;        ///< a RectMask above limits it to `clip`
  UIRect clip;                 ///< screen pixels, y up
  UILayer layer = UILayer::Hud;
  bool modal = false;  ///< this element (not its children) is a modal panel

  // Screen pixels per canvas unit here (the average of the two axes' stretch).
  float PixelScale() const;
  // Screen point -> local canvas units; false when the node is squashed to nothing.
  bool ToLocal(glm::vec2 screen, glm::vec2& local) const;
  // The screen point lies inside the node's rect and its mask.
  bool Contains(glm::vec2 screen) const;
  // Axis-aligned screen bounds of the transformed rect.
  UIRect ScreenBounds() const;
};

class UILayout {
 public:
  // Lays out every enabled root canvas for a screen of (width, height) pixels, in drawing order:
  // by layer, and within a layer world-space canvases first (far ones first), then screen-space
  // canvases by sorting order, then hierarchy. Screen canvases fill their layer's screen area.
  static std::vector<UINode> Build(int screenWidth, int screenHeight);
  // The same for the screen size the input knows (Input::screenWidth/screenHeight).
  static std::vector<UINode> BuildForScreen();
  // Index of `object`'s node in `nodes`, -1 when it is not laid out (inactive, not under a canvas).
  static int Find(const std::vector<UINode>& nodes, const GameObject& object);
};

}  // namespace grocer
