// PauseOverlay: what the window shows while the game is paused because the player switched to
// another window: the store dimmed under a "Paused" card until the window has the focus again.
#pragma once

namespace grocer {

class PauseOverlay {
 public:
  static void Show();
  static void Hide();
  static bool Shown();
};

}  // namespace grocer
