/*
 * Runs the game's SDL window and turns what SDL reports into Input and Engine calls. Open creates
 * the window, attaches the GL context and takes the first usable gamepad; after that PollEvents
 * drains the event queue through HandleEvent, then refreshes the size and feeds the stick, and
 * Present shows the frame. Mouse and touch share one pointer, with finger_ and mouseDown_ keeping
 * one from interrupting the other. Close undoes the window, gamepad and context attachment, and
 * does nothing when no window is open.
 */
#include "platform/window.h"

#include <SDL.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render/gl_context.h"

namespace grocer {

namespace {

// The window opened last, or null; it lets the static Rumble reach a gamepad. Close clears it only
// if it still points to the closing window.
Window* current = nullptr;

// The gamepad stick's rest zone, as a share of full deflection.
constexpr float kStickDeadZone = 0.2f;

Key KeyFromSdl(SDL_Keycode k) {
  // Works by offset, so the letters in Key must stay consecutive and in order, as must the digits
  // below: SDLK_c is 2 past SDLK_a and gives Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_F1: return Key::F1;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    default: return Key::Unknown;
  }
}

}  // namespace

Window::~Window() { Close(); }

Window* Window::Current() { return current; }

bool Window::Open(const WindowOptions& options, std::string* error) {
  // Opening twice counts as success, and the new options are ignored.
  if (window_) return true;
  // Fingers are handled as fingers; SDL must not also pretend they are a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  // SDL reads the GL attributes while creating the window, so they have to be set before it.
  GlContext::SetContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 64),
                             std::max(options.height, 64), flags);
  if (!window_) {
    if (error) *error = std::string("the window could not open: ") + SDL_GetError();
    return false;
  }
  std::string why;
  if (!GlContext::AttachWindow(window_, &why)) {
    if (error) *error = why;
    // Back to the closed state, so the other methods see no window and Open can be tried again.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_SetSwapInterval(0);  // the frame pacer decides the rate
  current = this;
  RefreshSize();
  // Joysticks without a controller mapping are passed over, and a controller that fails to open
  // lets the loop go on to the next.
  for (int i = 0; i < SDL_NumJoysticks() && !gamepad_; ++i)
    if (SDL_IsGameController(i)) OpenGamepad(i);
  return true;
}

void Window::Close() {
  if (!window_) return;
  // Input would otherwise go on holding the last stick deflection after the window is gone.
  if (stickHeld_) Input::ClearStickOverride();
  stickHeld_ = false;
  if (gamepad_) SDL_GameControllerClose(gamepad_);
  gamepad_ = nullptr;
  // The context lets go of the window before the window is destroyed.
  GlContext::DetachWindow();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (current == this) current = nullptr;
}

void Window::OpenGamepad(int deviceIndex) {
  gamepad_ = SDL_GameControllerOpen(deviceIndex);
  if (!gamepad_) return;
  // Device indices shift as pads come and go, and removal events carry the instance id, so that is
  // what is kept.
  gamepadId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_));
  Log::Info(std::string("gamepad: ") + (SDL_GameControllerName(gamepad_) ? SDL_GameControllerName(gamepad_) : "unnamed"));
}

// Window size is in points and drawable size in pixels; they differ on high-density screens, for
// instance 800x600 against 1600x1200. Input works in the pixels.
void Window::RefreshSize() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  Input::SetScreenSize(drawableWidth_, drawableHeight_);
}

// A hidden window counts as minimized too; a closed one does not.
bool Window::minimized() const { return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)); }

void Window::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  // The flag follows only a switch that worked, so after a refusal the same request can be made
  // again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  RefreshSize();
}

// Queues a focus event for this window, which takes effect when PollEvents reaches it and then
// runs through the same handling as a real one.
bool Window::PushFocusEvent(bool gained, std::string* error) {
  if (!window_) {
    if (error) *error = "the window is not open";
    return false;
  }
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_);
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  if (SDL_PushEvent(&e) < 0) {
    if (error) *error = std::string("SDL refused the focus event: ") + SDL_GetError();
    return false;
  }
  if (!gained) focusTakenOnRequest_ = true;
  return true;
}

void Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  // Done after the queue is empty, so the stick is read from the gamepad that is left once
  // additions and removals are handled.
  if (window_) {
    RefreshSize();
    FeedStick();
  }
}

void Window::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  // Window points to drawable pixels, with y turned to run upwards.
  auto toPixels = [&](float x, float y) {
    // For an 800x600 window with a 1600x1200 drawable, the point (100, 50) becomes (200, 1200 -
    // 100) = (200, 1100). A size of zero falls back to a scale of 1 instead of dividing by it.
    float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1;
    float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1;
    pointerX_ = x * sx;
    pointerY_ = static_cast<float>(drawableHeight_) - y * sy;
  };
  switch (e.type) {
    case SDL_QUIT:
      Engine::Instance().Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Instance().Quit();
      // Refreshed at once, so pointer events later in the same queue are converted with the new
      // size.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = hadFocus_ = true;
        focusTakenOnRequest_ = false;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Instance().NotifyFocusLost();
      // The button may be let go over another window, where no event reaches this one, so the
      // press is ended here at its last position.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
        mouseDown_ = false;
        Input::SetPointer({pointerX_, pointerY_}, false);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      Key key = KeyFromSdl(e.key.keysym.sym);
      if (key != Key::Unknown) Input::SetKey(key, down);
      // Key repeat is left out, or holding F11 would keep flipping between fullscreen and window.
      if (down && !e.key.repeat) {
        if (key == Key::F11) SetFullscreen(!fullscreen_);
        if (key == Key::Escape) Engine::Instance().Quit();
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // While a finger holds the pointer, the mouse is ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::SetPointer({pointerX_, pointerY_}, mouseDown_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
      toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::SetPointer({pointerX_, pointerY_}, mouseDown_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      long long id = static_cast<long long>(e.tfinger.fingerId);
      // The first finger down takes the pointer unless the mouse button is held. Further fingers
      // fail the id check below until that one lifts.
      if (e.type == SDL_FINGERDOWN && finger_ < 0 && !mouseDown_) finger_ = id;
      if (id != finger_) break;
      // Finger positions are 0..1 of the window.
      pointerX_ = e.tfinger.x * static_cast<float>(drawableWidth_);
      // Touch y runs downwards, so it is flipped: 0.25 on a drawable 1200 high gives 0.75 * 1200 =
      // 900.
      pointerY_ = (1 - e.tfinger.y) * static_cast<float>(drawableHeight_);
      bool down = e.type != SDL_FINGERUP;
      Input::SetPointer({pointerX_, pointerY_}, down);
      // Given up only after the release has been sent, which makes the pointer free for the mouse
      // or a new finger.
      if (!down) finger_ = -1;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id,
      // hence the comparison with gamepadId_ below.
      if (!gamepad_) OpenGamepad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (gamepad_ && e.cdevice.which == gamepadId_) {
        SDL_GameControllerClose(gamepad_);
        gamepad_ = nullptr;
        gamepadId_ = -1;
      }
      break;
    default:
      break;
  }
}

// With no gamepad the stick reads as zero, so unplugging one in mid-push ends the override through
// the same branch as letting go.
void Window::FeedStick() {
  glm::vec2 stick(0);
  if (gamepad_) {
    auto axis = [&](SDL_GameControllerAxis a) { return static_cast<float>(SDL_GameControllerGetAxis(gamepad_, a)) / 32767.0f; };
    // Stick down is positive in SDL; the joystick's up is positive.
    stick = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
  }
  float length = glm::length(stick);
  if (length > kStickDeadZone) {
    // Rescaled so the edge of the rest zone is zero deflection.
    float scaled = std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f);
    // A deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 in the same direction. Corners can exceed
    // length 1 and are capped there. The division is sound because length is above the rest zone
    // here.
    Input::SetStickOverride(stick / length * scaled);
    stickHeld_ = true;
  } else if (stickHeld_) {
    // Cleared once, and only if this window set it, so a resting stick does not touch Input on
    // each poll.
    Input::ClearStickOverride();
    stickHeld_ = false;
  }
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::Rumble(float strength, int milliseconds) {
  if (!current || !current->gamepad_ || milliseconds <= 0) return;
  // Clamped first because a float outside the Uint16 range has no defined conversion; 0.5 gives
  // 32767, used for both motors.
  auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  SDL_GameControllerRumble(current->gamepad_, level, level, static_cast<Uint32>(milliseconds));
}

}  // namespace grocer
