// UIInput: where a touch goes. Once per frame, right after the input is read, the pointer is
// routed: a press lands on the top-most usable button under it (a click when it is released over
// the same button), is swallowed by any other touchable interface (a panel's background), or
// else starts the floating joystick.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/ui_layout.h"

namespace grocer {

class Button;
class Joystick;

struct UIHit {
  Button* button = nullptr;  ///< the usable button under the point
  bool onInterface = false;  ///< the point is on touchable interface (a button or a blocking image)
  int node = -1;             ///< the node that was hit
};

class UIInput {
 public:
  // The frame's routing; the engine calls it after Input::NewFrame.
  static void Route();

  // What a touch at `screen` (pixels, y up) would land on. Non-usable buttons are skipped (the
  // touch goes to what lies under them); groups that do not block raycasts are transparent.
  static UIHit Raycast(const std::vector<UINode>& nodes, glm::vec2 screen);
  // The joystick a touch outside the interface would start, or null.
  static Joystick* JoystickAt(const std::vector<UINode>& nodes, glm::vec2 screen, int* node = nullptr);

  // The current press (or the one released this frame) started on the interface: mini-games
  // and reward pickups ignore such taps.
  static bool PointerOverUI();
  static void Reset();
};

}  // namespace grocer
