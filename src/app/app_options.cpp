#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "autoplay/autoplay_run.h"
#include "platform/ads/ads_provider.h"
#include "platform/time.h"

namespace grocer {

namespace {

// The whole text must be used up: "1.5x" stops at the x and is refused. strtod also reads "nan"
// and "inf", so callers test for finite values themselves.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// from_chars takes no leading space or plus sign and reports a value too large for 64 bits through
// ec. The pointer test refuses leftovers, as in "12a".
bool ParseWhole(const std::string& text, long long& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// "KEY=V" into its parts.
bool SplitAssignment(const std::string& text, std::string& key, std::string& value) {
  // Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". An empty key is
  // refused here; an empty value passes and is left to the number parsers, which refuse it.
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = text.substr(0, eq);
  value = text.substr(eq + 1);
  return true;
}

// A replay starts exactly where its recording did: options that would change the start, or the
// frames, are refused rather than quietly ignored.
bool CheckReplayOptions(AppOptions& out, std::string& error) {
  if (out.replay.empty()) return true;
  // The comma operator stores the message and then returns false. The same form is used for errors
  // throughout the parser.
  if (!out.record.empty()) return error = "give --record or --replay, not both", false;
  // The seed has its own flag because its default, 1, looks the same as a given "--seed 1". The
  // advert mode has none, so an explicit "--ads normal" passes like the default.
  const std::pair<bool, const char*> refused[] = {
      {out.seconds.has_value(), "--seconds"}, {out.frames.has_value(), "--frames"}, {out.seedGiven, "--seed"},
      {!out.saveDir.empty(), "--save-dir"},   {!out.scene.empty(), "--scene"},     {!out.script.empty(), "--script"},
      {!out.setInts.empty(), "--set-int"},    {!out.setFloats.empty(), "--set-float"}, {out.ads != "normal", "--ads"},
      {!out.exportSave.empty(), "--export-save"}, {!out.importSave.empty(), "--import-save"}, {out.autoplay, "--autoplay"}};
  // The first given option in table order is the one named in the message.
  for (const auto& [given, name] : refused)
    if (given) return error = std::string(name) + " cannot be given with --replay: the recording decides it", false;
  // Set here so the caller needs no separate --headless; the stop rule at the end of
  // ParseAppOptions exempts replays, which end with their recording.
  out.headless = true;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: grocer [--headless] [--seconds S | --frames N] [--seed N] [--save-dir DIR]\n"
         "              [--scene FILE] [--script FILE] [--dump-state] [--screenshot FILE]\n"
         "              [--width W --height H] [--safe-area L,T,R,B] [--set-int KEY=V] [--set-float KEY=V]\n"
         "              [--ads normal|instant|nofill|cancel] [--stats] [--verbose] [--debug-view] [--help]\n"
         "              [--export-save FILE | --import-save FILE] [--report DIR]\n"
         "              [--record FILE | --replay FILE] [--autoplay] [--screenshot-dir DIR]\n"
         "              [--overwrite]\n"
         "  --headless        run without window, GPU or audio, 1/60 s per frame, as fast as possible\n"
         "  --seconds S       run S seconds of game frames, then exit\n"
         "  --frames N        run N frames, then exit\n"
         "  --seed N          seed of the game's randomness (default 1)\n"
         "  --save-dir DIR    folder of the saved progress (default $XDG_DATA_HOME/grocer)\n"
         "  --scene FILE      start straight in this scene file\n"
         "  --script FILE     play the commands in FILE (wait, frames, key, joystick, release, tap,\n"
         "                    drag, click, walkto, dump, screenshot), one a line\n"
         "  --dump-state      print the state as JSON when the run ends\n"
         "  --screenshot FILE write a PNG of the last frame (works without a display)\n"
         "  --safe-area L,T,R,B  pixels of the screen's edges the interface keeps clear (a phone's notch)\n"
         "  --screenshot-dir DIR   the folder a script's `screenshot FILE` writes under (default: the\n"
         "                    current folder); a script never writes outside it or through a link\n"
         "  --width W, --height H   size of the window or screenshot in pixels (default 540x960)\n"
         "  --set-int KEY=V, --set-float KEY=V   write a saved value before the scene loads\n"
         "  --verbose         also print the developer's lines (advert events, mini-game exits)\n"
         "  --ads MODE        adverts: normal (overlays with countdowns), instant (end at once),\n"
         "                    nofill (none to show), cancel (every video closed early)\n"
         "  --stats           print draw calls and triangles per frame\n"
         "  --debug-view      draw the navigation mesh, colliders and agent paths\n"
         "  --export-save FILE   write every saved value to FILE as JSON, then exit\n"
         "  --import-save FILE   replace the saved progress with FILE (checked first), then exit\n"
         "  --report DIR      at the end of the run write a balance report into DIR: report.json\n"
         "                    (balance, income, customers, popularity, stage, quest, idle time every\n"
         "                    10 s of the run), one SVG chart per series and overview.png\n"
         "  --record FILE     write the run (its start, every frame's input, state checks) to FILE\n"
         "  --overwrite       let --record and a script's screenshots replace files already there\n"
         "  --replay FILE     play a recorded run headless, without touching the save; exit 1 at the\n"
         "                    first frame whose state differs from the recording, 2 if FILE is unusable\n"
         "                    here (not a whole recording, a scene that is not the game's, or recorded\n"
         "                    by another build and differing on this one)\n"

         "  --autoplay        the game plays itself from the save with a player's own input; headless\n"
         "                    it stops once the quests are done and the last stage is open; given no\n"
         "                    --seconds or --frames it gives up after " +
         std::to_string(static_cast<int>(AutoplayRun::kDefaultSeconds)) +
         " s of the run clock, says\n"
         "                    \"autoplay: not complete\" and exits " +
         std::to_string(kExitAutoplayNotComplete) + "\n";
}

ScriptFiles ScriptFilesOf(const AppOptions& options) {
  ScriptFiles files;
  if (!options.screenshotDir.empty()) files.folder = options.screenshotDir;
  files.overwrite = options.overwrite;
  return files;
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  out = AppOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--dump-state") {
      out.dumpState = true;
    } else if (arg == "--stats") {
      out.stats = true;
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--overwrite") {
      out.overwrite = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
    } else if (arg == "--debug-view") {
      out.debugView = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      // The run counts whole frames: "nan", "inf" or a length whose frame count does not fit
      // would otherwise turn into a run that never ends.
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s / Time::kFixedStep >= 9.0e18) return error = "--seconds needs a number of seconds, not '" + v + "'", false;
      out.seconds = s;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, n) || n < 0) return error = "--frames needs a whole number, not '" + v + "'", false;
      out.frames = n;
    } else if (arg == "--seed") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, n) || n < 0 || n > 0xFFFFFFFFLL) return error = "--seed needs a whole number, not '" + v + "'", false;
      out.seed = static_cast<unsigned>(n);
      out.seedGiven = true;
    } else if (arg == "--width" || arg == "--height") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, n) || n < 16 || n > 8192) return error = arg + " needs a size from 16 to 8192 pixels, not '" + v + "'", false;
      (arg == "--width" ? out.width : out.height) = static_cast<int>(n);
    } else if (arg == "--safe-area") {
      if (!value(v)) return false;
      std::vector<std::string> parts(1);
      for (char c : v) {
        if (c == ',') parts.emplace_back();
        else parts.back().push_back(c);
      }
      const std::string problem = "--safe-area needs four pixel counts L,T,R,B, not '" + v + "'";
      if (parts.size() != 4) return error = problem, false;
      for (size_t i = 0; i < 4; ++i) {
        long long n = 0;
        if (!ParseWhole(parts[i], n) || n < 0 || n > 4096) return error = problem, false;
        out.safeArea[i] = static_cast<int>(n);
      }
    } else if (arg == "--save-dir" || arg == "--scene" || arg == "--script" || arg == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) return error = arg + " needs a path", false;
      (arg == "--save-dir" ? out.saveDir : arg == "--scene" ? out.scene : arg == "--script" ? out.script : out.screenshot) = v;
    } else if (arg == "--screenshot-dir") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--screenshot-dir needs a folder", false;
      out.screenshotDir = v;
    } else if (arg == "--export-save" || arg == "--import-save") {
      if (!value(v)) return false;
      if (v.empty()) return error = arg + " needs a path", false;
      (arg == "--export-save" ? out.exportSave : out.importSave) = v;
    } else if (arg == "--report") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--report needs a folder", false;
      out.reportDir = v;
    } else if (arg == "--record" || arg == "--replay") {
      if (!value(v)) return false;
      if (v.empty()) return error = arg + " needs a path", false;
      (arg == "--record" ? out.record : out.replay) = v;
    } else if (arg == "--ads") {
      AdsBehaviour behaviour;
      if (!value(v)) return false;
      if (!ParseAdsBehaviour(v, behaviour)) return error = "--ads needs normal, instant, nofill or cancel, not '" + v + "'", false;
      out.ads = v;
    } else if (arg == "--set-int") {
      std::string key, text;
      long long n = 0;
      if (!value(v)) return false;
      if (!SplitAssignment(v, key, text) || !ParseWhole(text, n) || n < INT32_MIN || n > INT32_MAX)
        return error = "--set-int needs KEY=WHOLE-NUMBER, not '" + v + "'", false;
      out.setInts.emplace_back(key, static_cast<int>(n));
    } else if (arg == "--set-float") {
      std::string key, text;
      double d = 0;
      if (!value(v)) return false;
      if (!SplitAssignment(v, key, text) || !ParseNumber(text, d) || !std::isfinite(static_cast<float>(d)))
        return error = "--set-float needs KEY=NUMBER, not '" + v + "'", false;
      out.setFloats.emplace_back(key, static_cast<float>(d));
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (!out.exportSave.empty() && !out.importSave.empty()) return error = "give --export-save or --import-save, not both", false;
  if (!CheckReplayOptions(out, error)) return false;
  if (out.seconds && out.frames) return error = "give --seconds or --frames, not both", false;
  if (out.autoplay && !out.script.empty()) return error = "give --script or --autoplay, not both", false;
  if (out.headless && out.autoplay && !out.seconds && !out.frames) {
    out.seconds = AutoplayRun::kDefaultSeconds;  // a player that never gets there must still stop
    out.autoplayUntilComplete = true;
  }
  if (out.headless && !out.seconds && !out.frames && out.script.empty() && out.replay.empty())
    return error = "--headless needs --seconds, --frames or --script to know when to stop", false;
  return true;
}

}  // namespace grocer
