/*
 * Turns input fed at arbitrary moments into a state that holds still for a whole frame. The
 * setters for keys and the pointer write only the fed values; NewFrame copies these to the current
 * ones after saving the previous ones, and the Down and Up queries compare the two. The stick and
 * the screen size skip this step and are readable as soon as they are set.
 */
#include "platform/input.h"

#include <algorithm>
#include <cctype>
#include <glm/common.hpp>
#include <string>

namespace grocer {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct InputState {
  // `fed` is what the setters write, `now` what this frame reads and `before` what the last frame
  // read.
  std::array<bool, kKeys> fed{}, now{}, before{};
  std::array<bool, kKeys> tapped{};  // down for exactly one frame
  bool pointerFed = false, pointerNow = false, pointerBefore = false;
  glm::vec2 pointerFedPos{0}, pointerPos{0};
  int width = 540, height = 960;
  bool stickOverride = false;
  glm::vec2 stick{0};
};

InputState& TheInput() {
  static InputState s;
  return s;
}

// The result indexes arrays of kKeys entries, so Key::Count itself must not be passed.
size_t Index(Key key) { return static_cast<size_t>(key); }

}  // namespace

bool Input::GetKey(Key key) { return TheInput().now[Index(key)]; }
bool Input::GetKeyDown(Key key) { return TheInput().now[Index(key)] && !TheInput().before[Index(key)]; }
bool Input::GetKeyUp(Key key) { return !TheInput().now[Index(key)] && TheInput().before[Index(key)]; }

// Only button 0 exists here; any other number reads as not pressed.
bool Input::GetMouseButton(int button) { return button == 0 && TheInput().pointerNow; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && TheInput().pointerNow && !TheInput().pointerBefore; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && !TheInput().pointerNow && TheInput().pointerBefore; }
glm::vec2 Input::mousePosition() { return TheInput().pointerPos; }
int Input::touchCount() { return TheInput().pointerNow ? 1 : 0; }
int Input::screenWidth() { return TheInput().width; }
int Input::screenHeight() { return TheInput().height; }

glm::vec2 Input::StickOverride() { return TheInput().stick; }
bool Input::HasStickOverride() { return TheInput().stickOverride; }

// Overwrites the fed state, so only the last call before NewFrame counts for a key.
void Input::SetKey(Key key, bool down) { TheInput().fed[Index(key)] = down; }
void Input::TapKey(Key key) { TheInput().tapped[Index(key)] = true; }

void Input::SetPointer(glm::vec2 pixels, bool down) {
  TheInput().pointerFedPos = pixels;
  TheInput().pointerFed = down;
}

void Input::SetScreenSize(int width, int height) {
  // Neither side can fall below one pixel, so a size of 0 is stored as 1.
  TheInput().width = std::max(width, 1);
  TheInput().height = std::max(height, 1);
}

void Input::SetStickOverride(glm::vec2 value) {
  TheInput().stickOverride = true;
  // Clamped per axis, not by length: (3, 0.5) becomes (1, 0.5), and a full diagonal (1, 1) is left
  // as it is.
  TheInput().stick = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}

void Input::ClearStickOverride() {
  TheInput().stickOverride = false;
  TheInput().stick = glm::vec2(0);
}

// Has to be taken before NewFrame, which uses up the taps.
InputFeed Input::Fed() {
  const InputState& s = TheInput();
  InputFeed feed;
  feed.keys = s.fed;
  feed.taps = s.tapped;
  feed.pointerDown = s.pointerFed;
  feed.pointer = s.pointerFedPos;
  feed.stickHeld = s.stickOverride;
  feed.stick = s.stick;
  feed.width = s.width;
  feed.height = s.height;
  return feed;
}

void Input::Feed(const InputFeed& feed) {
  InputState& s = TheInput();
  s.fed = feed.keys;
  s.tapped = feed.taps;
  s.pointerFed = feed.pointerDown;
  s.pointerFedPos = feed.pointer;
  // Goes through the setters so that replayed values get the same clamping as live ones, and a
  // released stick is zeroed.
  if (feed.stickHeld) SetStickOverride(feed.stick);
  else ClearStickOverride();
  SetScreenSize(feed.width, feed.height);
}

// Call once per frame, before the game reads input. The current state must be saved before it is
// overwritten, or no edge would ever show. A tapped key that is not held reads as down in this
// frame, with GetKeyDown true, and as released in the next, with GetKeyUp true, because the tap is
// cleared here.
void Input::NewFrame() {
  InputState& s = TheInput();
  s.before = s.now;
  for (size_t i = 0; i < kKeys; ++i) {
    s.now[i] = s.fed[i] || s.tapped[i];
    s.tapped[i] = false;
  }
  s.pointerBefore = s.pointerNow;
  s.pointerNow = s.pointerFed;
  s.pointerPos = s.pointerFedPos;
}

void Input::Reset() {
  // The screen size is kept, since it describes the window rather than anything pressed.
  int w = TheInput().width, h = TheInput().height;
  TheInput() = InputState{};
  TheInput().width = w;
  TheInput().height = h;
}

std::string_view Input::KeyName(Key key) {
  // Must list the names in the order of the Key enum up to Tab, because the key's value is the
  // index. The views returned point into static text and stay valid.
  static constexpr std::string_view kNamed[] = {"Unknown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Escape", "F11",
                                                "F12", "F1", "Space", "Return", "Backspace", "Tab"};
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits = "0123456789";
  size_t i = Index(key);
  if (i < std::size(kNamed)) return kNamed[i];
  // Letters and digits are offsets into their runs: C is two past A, so it yields the
  // one-character view at position 2.
  if (key >= Key::A && key <= Key::Z) return kLetters.substr(i - Index(Key::A), 1);
  if (key >= Key::Alpha0 && key <= Key::Alpha9) return kDigits.substr(i - Index(Key::Alpha0), 1);
  return "Unknown";
}

Key Input::KeyFromName(std::string_view name) {
  std::string n(name);
  // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n == "up" || n == "uparrow") return Key::UpArrow;
  if (n == "down" || n == "downarrow") return Key::DownArrow;
  if (n == "left" || n == "leftarrow") return Key::LeftArrow;
  if (n == "right" || n == "rightarrow") return Key::RightArrow;
  if (n == "escape" || n == "esc") return Key::Escape;
  if (n == "f11") return Key::F11;
  if (n == "f12") return Key::F12;
  if (n == "f1") return Key::F1;
  if (n == "space") return Key::Space;
  if (n == "return" || n == "enter") return Key::Return;
  if (n == "backspace") return Key::Backspace;
  if (n == "tab") return Key::Tab;
  // Relies on A to Z being consecutive in the enum: "k" is 10 past 'a', giving Key::K.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(Index(Key::A) + static_cast<size_t>(n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(Index(Key::Alpha0) + static_cast<size_t>(n[0] - '0'));
  return Key::Unknown;
}

}  // namespace grocer
