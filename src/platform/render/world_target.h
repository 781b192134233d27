// WorldTarget: the offscreen framebuffer the 3D world is drawn into when it is drawn at fewer
// pixels than the screen (see world_resolution.h), and the stretch of its colour and depth onto
// the screen's framebuffer. The depth comes along so that the interface drawn afterwards is still
// hidden behind the store's things where it stands in the world (a floor sign behind a shopper).
#pragma once

#include "platform/render/world_resolution.h"

namespace grocer {

class WorldTarget {
 public:
  // Makes (or remakes, at a new size) the framebuffer and binds it; false when the driver
  // refuses it (the caller then draws the world at full size).
  bool Bind(PixelSize size);
  // Stretches colour (smoothly) and depth (as it is) over `screen` pixels of framebuffer
  // `target`, and leaves `target` bound.
  void Present(unsigned target, PixelSize screen);
  // Frees the GL objects (the context is about to go).
  void Release();

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  PixelSize size_;
  bool failed_ = false;
};

}  // namespace grocer
