// Window: the game's desktop window (portrait 540x960 by default, resizable, high-DPI aware) with
// the game's OpenGL 3.3 context current on it. It turns SDL's events into the game's Input: keys, the mouse's left
// button or the first finger as the pointer, the window size, and a gamepad's left stick as the
// joystick. F11 toggles fullscreen; Escape and closing the window quit the game. It tracks
// whether it has the keyboard focus, so the game can pause while the player is elsewhere.
//
// Implements: keys, mouse, touch, window size, gamepad stick and rumble, fullscreen, minimised
// state, buffer swap. Does not implement: text input, multiple pointers, several gamepads.
#pragma once

#include <string>

struct SDL_Window;
struct _SDL_GameController;

namespace grocer {

struct WindowOptions {
  std::string title = "grocer";
  int width = 540;    ///< window points (the drawable may have more pixels on high-DPI screens)
  int height = 960;
  bool hidden = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Open(const WindowOptions& options, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Takes every pending event and feeds Input with it; asks the engine to quit on close/Escape.
  void PollEvents();
  void Present();

  bool minimized() const;
  // The window had the focus once and has lost it since (a window never focused, as under a
  // bare X server, never counts as away).
  bool away() const { return hadFocus_ && !focused_; }
  // Away because the run itself took the focus away (PushFocusEvent), not the player.
  bool awayOnRequest() const { return away() && focusTakenOnRequest_; }
  // Queues a focus change in SDL's event queue, as a window manager sends it when the player
  // switches windows (a bare X server sends none); it takes effect at the next PollEvents.
  bool PushFocusEvent(bool gained, std::string* error = nullptr);
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  int drawableWidth() const { return drawableWidth_; }   ///< pixels
  int drawableHeight() const { return drawableHeight_; } ///< pixels

  // The open window, if any.
  static Window* Current();
  // Rumbles the connected gamepad: strength 0..1 for `milliseconds`. Nothing without a gamepad.
  static void Rumble(float strength, int milliseconds);

 private:
  void HandleEvent(const void* event);
  void RefreshSize();
  void FeedStick();
  void OpenGamepad(int deviceIndex);

  SDL_Window* window_ = nullptr;
  _SDL_GameController* gamepad_ = nullptr;
  int gamepadId_ = -1;
  bool stickHeld_ = false;      // the gamepad is feeding the joystick
  bool fullscreen_ = false;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool mouseDown_ = false;
  bool focused_ = false, hadFocus_ = false;
  bool focusTakenOnRequest_ = false;
  long long finger_ = -1;       // the finger that is the pointer
  float pointerX_ = 0, pointerY_ = 0;  // pixels, origin bottom-left
};

}  // namespace grocer
