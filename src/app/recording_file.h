// RecordingFile: a recorded session on disk, so a player's bug report is a file that replays
// headless to the same state. It holds how the game started (seed, scene, advert network, the
// save's values) and what every frame was fed, with a fingerprint of the state at fixed frames.
//
// The file is text, one record a line, in this order:
//   grocer-recording 2              what the file is, and its format version (newer ones are refused)
//   build TEXT                      the compiler and standard library of the game that recorded it
//                                   (from format 2): float arithmetic differs between builds, so a
//                                   recording replays to the same state only on the build that made it
//   seed N                          the seed of the game's randomness
//   ads MODE                        the local advert network: normal, instant, nofill, cancel
//   scene PATH                      the scene the run started in, one of the game's own scene files (by
//                                   its path under the scenes folder); "-" for the game's first scene
//   screen WxH                      the screen in pixels as the scene loaded
//   check-every N                   frames between two state checks, at most kMaxCheckEvery
//   int KEY VALUE, float KEY VALUE  the save's values as the run began, one a line
//   frames                          the frames follow
//   f STEP [CHANGE...]              one frame: its step (seconds) and what changed since the frame before
//                                   (before the first: nothing held, the start's screen):
//                                     down=KEY up=KEY tap=KEY pointer=X,Y,DOWN stick=X,Y stick=off
//                                     screen=WxH paused=1|0 focus-lost click=UI-PATH
//   r N                             N more frames like the one before, with nothing new fed
//   h FRAME CLOCK RANDOM SAVE OBJECTS   the state as frame FRAME (counted from 0) begins, 16 hex digits each;
//                                   no more than check-every frames follow a check (or the start) before
//                                   the next one, so a file's length bounds how long it replays
//   end FRAMES CLOCK RANDOM SAVE OBJECTS the state after the last frame; a file without it was cut short
// Keys and paths write '%', spaces, control and non-ASCII bytes as %XX. Pointer positions are
// pixels from the bottom-left corner; every number is written so that it reads back exactly.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/state_hash.h"
#include "platform/input.h"
#include "platform/own_file.h"
#include "platform/player_prefs.h"

namespace grocer {

constexpr int kRecordingVersion = 2;
constexpr int kMaxCheckEvery = 3600;                ///< frames; a minute at 60 a second
constexpr int64_t kMaxRecordedFrames = 36'288'000;  ///< frames; a week of play at 60 a second

struct RecordingStart {
  std::string build;  ///< compiler and standard library that recorded it; empty: not said (format 1),
                      ///< and when writing: this build
  unsigned seed = 1;
  std::string ads = "normal";
  std::string scene;        ///< empty: the game's first scene
  int width = 540, height = 960;  ///< screen pixels as the scene loaded
  int checkEvery = 60;            ///< frames between state checks [Limit: 1 .. kMaxCheckEvery]
  std::map<std::string, PrefValue, std::less<>> save;
};

// What one frame was fed. `count` frames in a row share it; the one-off parts (taps, clicks, a
// lost focus) belong to the first of them only.
struct RecordedFrame {
  float step = 0;                    ///< seconds of real time
  InputFeed feed;
  bool paused = false;               ///< the window's pause overlay was up
  int focusLosses = 0;               ///< times the window lost the focus before the frame
  std::vector<std::string> clicks;   ///< buttons pressed by object path before the frame
  int64_t count = 1;
};

struct StateCheck {
  int64_t frame = 0;  ///< the state as this frame begins: after `frame` frames
  StateHash hash;
};

struct Recording {
  RecordingStart start;
  std::vector<RecordedFrame> frames;
  std::vector<StateCheck> checks;  ///< in frame order
  StateCheck end;                  ///< after the last frame
  int64_t FrameCount() const;
};

// Reads a whole recording; false with a one-line message naming the file (and line) and the problem.
bool ReadRecording(const std::string& path, Recording& out, std::string& error);
bool ParseRecording(std::istream& in, const std::string& label, Recording& out, std::string& error);

// Writes a recording as the session runs, so a run that dies still leaves every frame up to its
// last check on disk. The file is new unless `overwrite` (then a regular file there is replaced);
// a link is never followed.
class RecordingWriter {
 public:
  bool Open(const std::string& path, const RecordingStart& start, bool overwrite, std::string& error);
  void Frame(const RecordedFrame& frame);
  void Check(const StateCheck& check);
  // Writes the end line and closes; false (with the message) when the disk refused any of it.
  bool Close(const StateCheck& end, std::string& error);
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  void FlushRepeats();
  void Flush();

  std::string path_;
  OwnFile file_;
  std::string pending_;    // lines not yet handed to the file
  std::string failure_;    // why the file stopped taking lines, if it did
  RecordedFrame last_;     // the feed the reader holds after the last frame line
  int64_t repeats_ = 0;    // frames like `last_` not yet written
  bool anyFrame_ = false;
};

// The text of a key or path in a recording, and back (false for a broken escape).
std::string EscapeRecorded(const std::string& text);
bool UnescapeRecorded(const std::string& text, std::string& out);

}  // namespace grocer
