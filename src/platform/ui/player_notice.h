// PlayerNotice: one short line the game tells the player over the interface for a few seconds,
// such as that a damaged save was replaced by its backup, or that no video is there to watch. The
// interface draws it over the store, above the buttons along the bottom; it runs on its own
// real-time clock, from the first frame that draws it.
#pragma once

#include <optional>
#include <string>

namespace grocer {

class PlayerNotice {
 public:
  static inline float seconds = 8;  ///< how long a notice stays on screen

  static void Show(const std::string& text);
  static void Show(const std::string& text, float forSeconds);  ///< a short toast
  // A notice that stays on screen until the next Show or Hold replaces it (saving has failed).
  static void Hold(const std::string& text);
  // The notice to draw now, if any; the first call after Show starts its clock.
  static std::optional<std::string> Current();
  static void Clear();
};

}  // namespace grocer
