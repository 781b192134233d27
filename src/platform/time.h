// Time: frame time as the game sees it. Game time follows timeScale (0 while a mini-game or a
// panel pauses the store); unscaled time always runs.
#pragma once

#include <cstdint>

namespace grocer {

class Time {
 public:
  static inline float deltaTime = 0;           ///< seconds of game time this frame
  static inline float unscaledDeltaTime = 0;   ///< seconds of real time this frame
  static inline float timeScale = 1;           ///< [Limit: >= 0]
  static inline double time = 0;               ///< seconds of game time since start
  static inline double unscaledTime = 0;       ///< seconds of real time since start
  static inline int64_t frameCount = 0;
  static inline int targetFrameRate = -1;      ///< frames per second; -1 = as fast as possible
  static inline int vSyncCount = 1;

  static constexpr float kFixedStep = 1.0f / 60.0f;   ///< seconds per headless frame
  static constexpr float kMaxFrameStep = 0.1f;        ///< seconds; longer real frames are clamped

  // Advances the clocks by one frame of `realSeconds`.
  static void Advance(float realSeconds);
  static void Reset();
};

}  // namespace grocer
