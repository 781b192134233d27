// Input: keys, the pointer (mouse or touch) and the joystick as the game reads them each frame.
// The window feeds it from SDL events; a headless run feeds it from its script. Values change
// only between frames.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

namespace grocer {

enum class Key {
  Unknown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Escape, F11, F12, F1, Space, Return, Backspace, Tab,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

// Everything fed to the input since the last frame: what the coming frame will read. A recording
// keeps one per frame; a replay feeds it back, so the frame cannot tell a replay from a player.
struct InputFeed {
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};  ///< held down
  std::array<bool, static_cast<size_t>(Key::Count)> taps{};  ///< down for the coming frame only
  bool pointerDown = false;
  glm::vec2 pointer{0};              ///< pixels, origin at the bottom-left corner
  bool stickHeld = false;            ///< a script, autoplay or gamepad holds the stick
  glm::vec2 stick{0};                ///< -1..1 per axis
  int width = 540, height = 960;     ///< screen pixels

  bool operator==(const InputFeed&) const = default;
};

class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  ///< went down this frame
  static bool GetKeyUp(Key key);    ///< went up this frame

  // The pointer: the left mouse button or the first finger. Positions are in pixels with the
  // origin at the bottom-left corner of the screen.
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static glm::vec2 mousePosition();
  static int touchCount();

  static int screenWidth();
  static int screenHeight();

  // A scripted or gamepad stick that feeds the joystick directly, -1..1 per axis.
  static glm::vec2 StickOverride();
  static bool HasStickOverride();

  // Feeding, between frames.
  static void SetKey(Key key, bool down);
  static void TapKey(Key key);  ///< down for one frame
  static void SetPointer(glm::vec2 pixels, bool down);
  static void SetScreenSize(int width, int height);
  static void SetStickOverride(glm::vec2 value);
  static void ClearStickOverride();

  static InputFeed Fed();                 ///< what the coming frame will read
  static void Feed(const InputFeed& feed);  ///< replaces whatever was fed since the last frame

  static void NewFrame();  ///< the frame begins: edges are taken from the changes fed since the last one
  static void Reset();
  static Key KeyFromName(std::string_view name);  ///< "Up", "UpArrow", "K", "Escape"...
  static std::string_view KeyName(Key key);       ///< the name KeyFromName reads back ("UpArrow", "K", "0")
};

}  // namespace grocer
