// Accessibility: the settings that change how the whole game is shown, read by the engine layer:
// a larger text size for every label and reduced motion (no camera shakes). The settings panel
// sets them from the save.
#pragma once

namespace grocer {

struct Accessibility {
  static constexpr float kLargeTextScale = 1.3f;  ///< text size factor of the larger text setting
  static inline float textScale = 1;              ///< every text's size is multiplied by this
  static inline bool reducedMotion = false;       ///< camera shakes keep still

  static void Reset() {
    textScale = 1;
    reducedMotion = false;
  }
};

}  // namespace grocer
