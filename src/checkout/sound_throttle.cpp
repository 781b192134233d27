/*
 * Counts events in pairs: with soundVolume at 1, the second sounds at pitch 2.005.
 */
#include "checkout/sound_throttle.h"

namespace grocer {

bool SoundThrottle::Step(float& pitch) {
  int before = soundCount++;
  if (before != 1) return false;
  if (soundVolume < kTop) soundVolume += kStep;
  pitch = soundVolume + 1;
  soundCount = 0;
  return true;
}

}  // namespace grocer
