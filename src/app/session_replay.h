// SessionReplay: --replay FILE. Plays a recorded session headless from the same start: the same
// seed, scene and advert network, the recorded save in memory only (the player's own save is
// never opened), and each frame fed exactly what the recorded one was, with its step. At every
// recorded check it compares the state's fingerprint; the first frame that differs is the answer.
#pragma once

#include <iosfwd>
#include <string>

#include "app/recording_file.h"

namespace grocer {

struct ReplayResult {
  bool diverged = false;
  bool otherBuild = false;  ///< it diverged, and another build recorded it: the file is of no use here
  int64_t frame = 0;        ///< the first frame whose state differs (or the frames replayed)
  std::string message;      ///< one line for the player
};

// Runs the recording's frames in the loaded scene (the caller loaded `recording.start.scene`).
// `build` is this game's BuildIdentity: a divergence of a recording from another build says so.
ReplayResult ReplayFrames(const Recording& recording, const std::string& label, const std::string& build);

}  // namespace grocer
