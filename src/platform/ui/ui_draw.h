// UIDrawList: turns one frame's interface into Dear ImGui draw-list geometry: images (with fill
// and greyscale), texts, the joystick and floating income numbers, in drawing order, in screen
// pixels with y down. It needs no GL context; the renderer uploads the result, tests read it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_layout.h"

struct ImDrawList;
struct ImDrawData;

namespace grocer {

class GameObject;

class UIDrawList {
 public:
  UIDrawList();
  ~UIDrawList();
  UIDrawList(const UIDrawList&) = delete;
  UIDrawList& operator=(const UIDrawList&) = delete;

  // The whole interface for a screen of (width, height) pixels: world labels, then floating
  // numbers, then the screen canvases.
  void Build(int width, int height);
  // The given layout only (tests).
  void Build(const std::vector<UINode>& nodes, int width, int height);

  ImDrawList& list();
  ImDrawData& data();  ///< the list wrapped for a renderer

  // The vertices each object produced this build (pixels, y down), for checks without a screen.
  struct Span {
    const GameObject* object;
    int firstVertex, vertexCount;
  };
  const std::vector<Span>& spans() const { return spans_; }
  int VertexCount(const GameObject& object) const;
  // Each vertex's depth for the depth test (normalised device z): floor signs, which are part of
  // the store, lie at their place in it, and world labels stand upright at theirs, so a shopper
  // in front of one hides it; everything else is in front of the whole store (-1).
  const std::vector<float>& depths() const { return depths_; }
  // Bounds of the object's vertices; empty (min = max = 0) when it drew nothing.
  UIRect VertexBounds(const GameObject& object) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<Span> spans_;
  std::vector<float> depths_;
};

}  // namespace grocer
