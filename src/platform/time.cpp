/*
 * Clamps each frame's real seconds, scales them for game time, and sums both into static clocks.
 */
#include "platform/time.h"

#include <algorithm>

namespace grocer {

void Time::Advance(float realSeconds) {
  unscaledDeltaTime = std::clamp(realSeconds, 0.0f, kMaxFrameStep);
  // At timeScale 0.5, a 0.25 s frame counts as 0.1 unscaled, 0.05 here; negative scales act as 0.
  deltaTime = unscaledDeltaTime * std::max(timeScale, 0.0f);
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  timeScale = 1;
  time = unscaledTime = 0;
  frameCount = 0;
  targetFrameRate = -1;
  vSyncCount = 1;
}

}  // namespace grocer
