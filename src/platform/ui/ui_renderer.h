// UIRenderer: draws the interface over the 3D frame. It registers itself as a render overlay
// (RenderHooks::Overlays) and, with the GL context the renderer made current, uploads the
// frame's interface draw list and the font atlas and draws them with its own small GL 3.3
// shader. Colours are straight (not premultiplied) alpha throughout.
//
// Implements: one shader, the font atlas texture, per-command scissor, large meshes through
// base-vertex offsets, GL state saved and restored around the pass.
// Does not: multiple textures, gamma correction (colours are written as given).
#pragma once

namespace grocer {

class UIRenderer {
 public:
  // Draws the interface into the current framebuffer of (width, height) pixels. The interface
  // is laid out for Input's screen size and stretched to the framebuffer.
  static void Render(int framebufferWidth, int framebufferHeight);
  // Frees the GL objects; call before the context goes away. The next Render makes new ones.
  static void ReleaseGL();
};

}  // namespace grocer
