// GlContext: the one OpenGL 3.3 context the game draws with, for the whole run. It lives on a
// small hidden window of its own and is made current on the game window while one is open, so
// the renderer's and the UI's GPU objects stay valid whether a frame goes to the window or to a
// screenshot. Without a display it runs on SDL's offscreen driver and Mesa's software renderer.
#pragma once

#include <string>

struct SDL_Window;

namespace grocer {

class GlContext {
 public:
  // Makes the context current (made now if needed) on the game window if one is attached, else
  // on its hidden window. False, with the reason in `error`, when no context can be had.
  static bool MakeCurrent(std::string* error = nullptr);

  // The game window draws with the context while it is open. The window must have been made
  // with SDL_WINDOW_OPENGL after SetContextAttributes.
  static bool AttachWindow(SDL_Window* window, std::string* error = nullptr);
  static void DetachWindow();

  // Sets the GL attributes every window of the game is made with (3.3 core, depth, stencil).
  static void SetContextAttributes();
};

}  // namespace grocer
