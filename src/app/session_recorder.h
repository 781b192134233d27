// SessionRecorder: --record FILE. It listens where every frame's input meets, as the frame begins
// (whoever fed it: the window, a script, autoplay), and writes it with the frame's step, the
// buttons pressed by path between frames and a fingerprint of the state every few frames, so the
// session replays headless to the same state (see RecordingFile for the format).
#pragma once

#include <string>
#include <vector>

#include "app/recording_file.h"

namespace grocer {

class SessionRecorder {
 public:
  // Writes the start (the seed, scene, advert network, screen and the save's current values) and
  // begins listening to the engine's frames.
  bool Start(const std::string& path, const RecordingStart& start, bool overwrite, std::string& error);
  // The state after the last frame closes the file; false with a message when it could not be written.
  bool Finish(std::string& error);
  ~SessionRecorder();

  // A button pressed by its object path between frames (the script's click): kept for the frame
  // that comes next, since the press itself bypasses the pointer. Nothing is kept unless recording.
  static void NoteClick(const std::string& path);

 private:
  void OnFrame(float realSeconds);

  RecordingWriter writer_;
  int checkEvery_ = 60;
  int64_t frames_ = 0;
};

}  // namespace grocer
