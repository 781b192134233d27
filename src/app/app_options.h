// AppOptions: what the command line asked for. Parse errors carry a message for the usage text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/script_commands.h"

namespace grocer {

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;      ///< run length in game-clock seconds of fixed frames
  std::optional<long long> frames;    ///< run length in frames
  unsigned seed = 1;
  bool seedGiven = false;
  std::string saveDir;                ///< empty: the default save folder
  std::string scene;                  ///< start straight in this scene file
  std::string script;                 ///< commands to play, one a line
  bool dumpState = false;             ///< print the state JSON at exit
  std::string screenshot;             ///< PNG written at the end of the run
  std::string screenshotDir;          ///< a script's screenshots go under it; empty: the current folder
  bool overwrite = false;             ///< --record and a script's screenshots may replace files already there
  int width = 540, height = 960;      ///< pixels
  std::array<int, 4> safeArea{};      ///< pixels cut off the left, top, right and bottom edges (a notch)
  bool stats = false;                 ///< print draw calls and triangles per frame
  bool verbose = false;               ///< print the developer's lines too (advert events, mini-game exits)
  bool debugView = false;             ///< draw navigation mesh, colliders and agent paths
  std::vector<std::pair<std::string, int>> setInts;      ///< preferences written before the scene loads
  std::vector<std::pair<std::string, float>> setFloats;
  std::string ads = "normal";         ///< the local advert network: normal, instant, nofill, cancel
  bool help = false;
  std::string exportSave;             ///< write the save as JSON to this file, then exit
  std::string importSave;             ///< replace the save with this JSON file, then exit
  std::string reportDir;              ///< balance report (JSON, charts) written here at the end of the run
  std::string record;                 ///< write the run's input and state checks to this file
  std::string replay;                 ///< play this recording headless and compare its state checks
  bool autoplay = false;              ///< the game plays itself through the player's input
  // Headless autoplay without --seconds or --frames: it plays until complete, at most the default
  // length (set in `seconds`), and a run that got there unfinished says so in its exit status.
  bool autoplayUntilComplete = false;
};

// Where the options let a script write its files.
ScriptFiles ScriptFilesOf(const AppOptions& options);

// Returns the options, or an error message (and false) for a wrong command line.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string UsageText();

}  // namespace grocer
