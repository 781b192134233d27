// SoundThrottle: the clink of money notes and landing products. Only every second event makes a
// sound, and each sound plays a little higher than the last, up to pitch 4, so a long run of
// notes rises; a finished run sets the pitch back to 1.
#pragma once

namespace grocer {

struct SoundThrottle {
  int soundCount = 0;
  float soundVolume = 1;  ///< despite the name, the pitch offset: sounds play at soundVolume + 1

  static constexpr float kStep = 0.005f;
  static constexpr float kTop = 3;

  // Counts one event; true when this one sounds (then `pitch` is the pitch to play at).
  bool Step(float& pitch);
};

}  // namespace grocer
