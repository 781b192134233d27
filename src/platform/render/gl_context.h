// GlContext: the one OpenGL 3.3 context the game draws with. In a windowed run it is the
// window's; in a headless run a screenshot makes a hidden one on demand (SDL's offscreen driver
// and Mesa's software renderer when there is no display).
#pragma once

#include <string>

struct SDL_Window;

namespace grocer {

class GlContext {
 public:
  // Makes a context current: the window's if one is open, else a hidden one made now.
  // False (with the reason in `error`) when no context can be had.
  static bool MakeCurrent(std::string* error = nullptr);
  static bool IsCurrent();

  // The window hands over its context while it is open.
  static void AttachWindow(SDL_Window* window, void* context);
  static void DetachWindow();

  // Frees the renderer's GPU objects and the hidden context, if any.
  static void ReleaseHidden();

  // Sets the GL attributes every context of the game is made with (3.3 core, depth, stencil).
  static void SetContextAttributes();
};

}  // namespace grocer
