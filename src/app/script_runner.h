// ScriptRunner: plays a headless script, one command a line, in step with the frames: "wait 2"
// holds the script for two seconds of frames, "key Up" presses a key for one frame, "joystick
// 0 1" holds the stick until changed. Blank lines and lines starting with # are skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/script_commands.h"

namespace grocer {

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> words;
};

class ScriptRunner {
 public:
  // Reads and checks the whole script first; false with a message naming file and line.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, const std::string& label, std::string& error);

  // Runs the commands that are due before the next frame; call once per frame.
  void BeforeFrame();
  bool Finished() const { return next_ >= lines_.size(); }
  bool Failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Where "dump" and command reports go.
  std::function<void(const std::string&)> output;
  // Where the script's screenshots may go.
  ScriptFiles files;

 private:
  bool RunBuiltIn(const ScriptLine& line, bool& done);
  ScriptCommandFn Resolve(const ScriptLine& line, std::string& problem) const;

  std::string label_;
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
  int framesRun_ = 0;  // frames the current command has been running
  std::string error_;
};

}  // namespace grocer
