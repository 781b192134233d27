#include "platform/render/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/log.h"

namespace grocer {

namespace {

struct GlState {
  SDL_Window* home = nullptr;       // the context's own hidden window
  SDL_GLContext context = nullptr;
  SDL_Window* window = nullptr;     // the game window, while attached
  bool videoStarted = false;
};

GlState& Gl() {
  static GlState s;
  return s;
}

[[maybe_unused]] bool StartVideo(std::string* error) {
  GlState& s = Gl();
  if (s.videoStarted) return true;
  // Without a display, SDL's offscreen driver gives an EGL context on Mesa's llvmpipe.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video could not start: ") + SDL_GetError();
    return false;
  }
  s.videoStarted = true;
  return true;
}

#if GROCER_WEB
// The page has one canvas and WebGL ties a context to it: the context is made on the game's
// window (the canvas) when it attaches; there is no hidden window to draw without it.
bool EnsureContext(std::string* error) {
  GlState& s = Gl();
  if (s.context) return true;
  if (!s.window) {
    if (error) *error = "the browser build draws only on the page's canvas";
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    if (error) *error = std::string("this browser gives no WebGL 2 context: ") + SDL_GetError();
    return false;
  }
  Log::Info(std::string("rendering on ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}
#else
bool EnsureContext(std::string* error) {
  GlState& s = Gl();
  if (s.context) return true;
  if (!StartVideo(error)) return false;
  GlContext::SetContextAttributes();
  s.home = SDL_CreateWindow("grocer offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!s.home) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (error) *error = std::string("no offscreen window (video driver ") + (driver ? driver : "none") + "): " + SDL_GetError();
    return false;
  }
  s.context = SDL_GL_CreateContext(s.home);
  if (!s.context) {
    if (error) *error = std::string("no OpenGL 3.3 core context (is Mesa installed: libgl1-mesa-dri, libegl-mesa0?): ") + SDL_GetError();
    SDL_DestroyWindow(s.home);
    s.home = nullptr;
    return false;
  }
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL " + std::to_string(epoxy_gl_version()) + " is too old; 3.3 is needed";
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.home);
    s.context = nullptr;
    s.home = nullptr;
    return false;
  }
  Log::Info(std::string("rendering on ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}
#endif

}  // namespace

void GlContext::SetContextAttributes() {
#if GROCER_WEB
  // WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

bool GlContext::MakeCurrent(std::string* error) {
  if (!EnsureContext(error)) return false;
  GlState& s = Gl();
  if (SDL_GL_MakeCurrent(s.window ? s.window : s.home, s.context) == 0) return true;
  if (error) *error = std::string("the GL context could not be made current: ") + SDL_GetError();
  return false;
}

bool GlContext::AttachWindow(SDL_Window* window, std::string* error) {
  // Stored first because MakeCurrent reads it to choose its target; a failure clears it again, so
  // later calls go back to the hidden window.
  Gl().window = window;
  if (MakeCurrent(error)) return true;
  Gl().window = nullptr;
  return false;
}

void GlContext::DetachWindow() {
  GlState& s = Gl();
  s.window = nullptr;
  // Rebinding at once releases the game window. Before any context exists there is nothing to
  // rebind.
  if (s.context) SDL_GL_MakeCurrent(s.home, s.context);
}

}  // namespace grocer
