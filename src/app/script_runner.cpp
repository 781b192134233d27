#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

#include "app/script_file.h"
#include "app/state_dump.h"
#include "platform/input.h"
#include "platform/time.h"

namespace grocer {

namespace {

// The whole word must be a number: "1.5x" leaves `end` at the x and is refused, and so are "nan"
// and "1e99", which are not finite. `out` is written even on failure.
bool ToFloat(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out);
}

// Why a script's word is no number it can use, or "" when it is one.
std::string NumberProblem(const std::string& text) {
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return "'" + text + "' is not a number";
  if (!std::isfinite(number)) return "'" + text + "' is not a finite number";
  if (std::fabs(number) > std::numeric_limits<float>::max())
    return "'" + text + "' is too large a number (a script's numbers go up to 3.4e38)";
  return "";
}

// Editors on Windows start a UTF-8 file with a byte-order mark; it is no part of the first command.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
  return text;
}

// Built-in commands and how many words each takes.
struct BuiltIn {
  const char* name;
  size_t words;
};
constexpr BuiltIn kBuiltIns[] = {{"wait", 1}, {"frames", 1}, {"key", 1}, {"joystick", 2},
                                 {"release", 0}, {"tap", 2}, {"drag", 5}, {"dump", 0}};

const BuiltIn* FindBuiltIn(const std::string& name) {
  for (const auto& b : kBuiltIns)
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadScriptFile(path, text, error)) return false;
  return LoadText(text, path, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& label, std::string& error) {
  label_ = label;
  lines_.clear();
  next_ = 0;
  std::istringstream in{std::string(WithoutByteOrderMark(text))};
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    std::istringstream words(raw);
    ScriptLine line;
    line.number = number;
    if (!(words >> line.command) || line.command[0] == '#') continue;
    for (std::string w; words >> w;) line.words.push_back(w);
    auto fail = [&](const std::string& problem) {
      error = label + ":" + std::to_string(number) + ": " + problem;
      return false;
    };
    if (const BuiltIn* b = FindBuiltIn(line.command)) {
      if (line.words.size() != b->words)
        return fail("'" + line.command + "' takes " + std::to_string(b->words) + " value(s)");
      float f = 0;
      for (const auto& w : line.words) {
        if (line.command == "key") continue;
        if (std::string problem = NumberProblem(w); !problem.empty()) return fail(problem);
        ToFloat(w, f);
      }
      if (line.command == "drag" && f < 0)
        return fail("'drag' needs a length of zero or more seconds, not '" + line.words[4] + "'");
      if ((line.command == "wait" || line.command == "frames") && f < 0)
        return fail("'" + line.command + "' needs a length of zero or more, not '" + line.words[0] + "'");
      if (line.command == "key" && Input::KeyFromName(line.words[0]) == Key::Unknown)
        return fail("unknown key '" + line.words[0] + "'");
    } else if (!ScriptCommands::Find(line.command)) {
      return fail("unknown command '" + line.command + "'");
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

void ScriptRunner::BeforeFrame() {
  while (!Finished() && !Failed()) {
    const ScriptLine& line = lines_[next_];
    bool done = false;
    if (!RunBuiltIn(line, done)) {
      const ScriptCommandFn* fn = ScriptCommands::Find(line.command);
      ScriptCommandContext ctx;
      ctx.words = line.words;
      ctx.error = &error_;
      ctx.line = line.number;
      ctx.framesRun = framesRun_;
      ctx.report = output;
      ctx.files = files;
      done = (*fn)(ctx);
      if (!error_.empty()) error_ = label_ + ":" + std::to_string(line.number) + ": " + error_;
    }
    if (!done) {
      ++framesRun_;  // this command goes on through the coming frame
      return;
    }
    ++next_;
    framesRun_ = 0;
  }
}

// Returns false for commands that are not built in. `done` tells whether the script moves on
// before the coming frame.
bool ScriptRunner::RunBuiltIn(const ScriptLine& line, bool& done) {
  const std::string& c = line.command;
  float a = 0, b = 0;
  if (line.words.size() > 0 && c != "key") ToFloat(line.words[0], a);
  if (line.words.size() > 1) ToFloat(line.words[1], b);
  if (c == "wait") {
    // Compared as doubles: a long wait ("wait 1e9") must not wrap round to "done at once".
    done = static_cast<double>(framesRun_) >= std::round(static_cast<double>(a) / Time::kFixedStep);
  } else if (c == "frames") {
    // Halves round up: 2.4 holds two frames and 2.5 holds three, while 0 moves on at once.
    done = static_cast<double>(framesRun_) >= std::round(static_cast<double>(a));
  } else if (c == "key") {
    // Down for one frame, up for the next, so two presses in a row are two presses.
    if (framesRun_ == 0) Input::TapKey(Input::KeyFromName(line.words[0]));
    done = framesRun_ >= 2;
  } else if (c == "joystick") {
    // The override outlives this command, so "joystick 0 1" followed by "wait 2" holds the stick
    // through the wait.
    Input::SetStickOverride({a, b});
    done = true;
  } else if (c == "release") {
    Input::ClearStickOverride();
    Input::SetPointer(Input::mousePosition(), false);
    done = true;
  } else if (c == "tap") {
    // Normalised screen position, 0,0 at the top-left corner as in a screenshot.
    glm::vec2 pixels(a * static_cast<float>(Input::screenWidth()), (1 - b) * static_cast<float>(Input::screenHeight()));
    // Pressed on the first call and released at the same spot on the second, which leaves one
    // frame down and one up.
    Input::SetPointer(pixels, framesRun_ == 0);
    done = framesRun_ >= 2;
  } else if (c == "drag") {
    // Pressed at the first point, moved evenly to the second over SECONDS, released there.
    float toX = 0, toY = 0, seconds = 0;
    ToFloat(line.words[2], toX);
    ToFloat(line.words[3], toY);
    ToFloat(line.words[4], seconds);
    // At least one step, so a drag of zero seconds does not divide by zero below.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / Time::kFixedStep)));
    const float share = std::min(1.0f, static_cast<float>(framesRun_) / static_cast<float>(steps));
    glm::vec2 at(a + (toX - a) * share, b + (toY - b) * share);
    glm::vec2 pixels(at.x * static_cast<float>(Input::screenWidth()), (1 - at.y) * static_cast<float>(Input::screenHeight()));
    // With 4 steps the pointer is down at shares 0, 0.25, 0.5, 0.75 and 1; the next call releases
    // it, and the cap on `share` keeps that release on the end point.
    Input::SetPointer(pixels, framesRun_ <= steps);
    done = framesRun_ > steps;
  } else if (c == "dump") {
    if (output) output(DumpStateText());
    done = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace grocer
