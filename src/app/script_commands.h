// ScriptCommands: the commands a headless script may use, one a line ("wait 2", "key Up",
// "walkto Store/Shelf1"). Subsystems register their own commands (navigation adds walkto, the UI
// adds click, the renderer adds screenshot), so the runner knows none of them by name.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace grocer {

// Where a script's commands may write files (a screenshot): under `folder` only (the command
// line's --screenshot-dir, else the current folder), never through a link or outside it; a file
// already there is replaced only when the command line says --overwrite.
struct ScriptFiles {
  std::filesystem::path folder = ".";
  bool overwrite = false;
  bool asGiven = false;  ///< the command line's own --screenshot FILE: the path as given, replaced whole
};

// A running command: called once per frame until it returns true (done). `words` are the line's
// words after the command name. Report failures through `error` (the run then stops with exit 1).
struct ScriptCommandContext {
  std::vector<std::string> words;
  std::string* error = nullptr;
  int line = 0;
  int framesRun = 0;  ///< frames this command has already been running
  std::function<void(const std::string&)> report;  ///< a line of output for the run's log
  ScriptFiles files;                               ///< where the command may write files
};

using ScriptCommandFn = std::function<bool(ScriptCommandContext&)>;

class ScriptCommands {
 public:
  static void Register(const std::string& name, ScriptCommandFn fn);
  static const ScriptCommandFn* Find(const std::string& name);
};

// Registers a command from a static initialiser: GROCER_SCRIPT_COMMAND(click) { ... }
struct ScriptCommandRegistrar {
  ScriptCommandRegistrar(const char* name, ScriptCommandFn fn) { ScriptCommands::Register(name, std::move(fn)); }
};

}  // namespace grocer
