#include "platform/render/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/log.h"
#include "platform/render/scene_renderer.h"

namespace grocer {

namespace {

struct State {
  SDL_Window* window = nullptr;       // the game window, when open
  SDL_GLContext windowContext = nullptr;
  SDL_Window* hidden = nullptr;       // a 1x1 hidden window that only carries a context
  SDL_GLContext hiddenContext = nullptr;
  bool videoStarted = false;
};

State& S() {
  static State s;
  return s;
}

bool StartVideo(std::string* error) {
  State& s = S();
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

}  // namespace

void GlContext::SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

bool GlContext::MakeCurrent(std::string* error) {
  State& s = S();
  if (s.window && s.windowContext) {
    if (SDL_GL_MakeCurrent(s.window, s.windowContext) == 0) return true;
    if (error) *error = std::string("the window's GL context could not be made current: ") + SDL_GetError();
    return false;
  }
  if (s.hiddenContext) {
    if (SDL_GL_MakeCurrent(s.hidden, s.hiddenContext) == 0) return true;
    if (error) *error = std::string("the offscreen GL context could not be made current: ") + SDL_GetError();
    return false;
  }
  if (!StartVideo(error)) return false;
  SetContextAttributes();
  s.hidden = SDL_CreateWindow("grocer offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!s.hidden) {
    if (error) *error = std::string("no offscreen window (video driver ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                        "): " + SDL_GetError();
    return false;
  }
  s.hiddenContext = SDL_GL_CreateContext(s.hidden);
  if (!s.hiddenContext) {
    if (error) *error = std::string("no OpenGL 3.3 core context (is Mesa installed: libgl1-mesa-dri, libegl-mesa0?): ") + SDL_GetError();
    SDL_DestroyWindow(s.hidden);
    s.hidden = nullptr;
    return false;
  }
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL " + std::to_string(epoxy_gl_version()) + " is too old; 3.3 is needed";
    ReleaseHidden();
    return false;
  }
  Log::Info(std::string("offscreen rendering on ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

bool GlContext::IsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

void GlContext::AttachWindow(SDL_Window* window, void* context) {
  // One context at a time: the renderer's objects belong to the one they were made in.
  ReleaseHidden();
  S().window = window;
  S().windowContext = context;
  S().videoStarted = true;
}

void GlContext::DetachWindow() {
  State& s = S();
  if (s.window && s.windowContext) {
    SDL_GL_MakeCurrent(s.window, s.windowContext);
    SceneRenderer::Instance().ReleaseGpu();
  }
  s.window = nullptr;
  s.windowContext = nullptr;
}

void GlContext::ReleaseHidden() {
  State& s = S();
  if (!s.hiddenContext) return;
  SDL_GL_MakeCurrent(s.hidden, s.hiddenContext);
  SceneRenderer::Instance().ReleaseGpu();
  SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(s.hiddenContext);
  SDL_DestroyWindow(s.hidden);
  s.hiddenContext = nullptr;
  s.hidden = nullptr;
}

}  // namespace grocer
