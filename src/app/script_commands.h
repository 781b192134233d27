// ScriptCommands: the commands a headless script may use, one a line ("wait 2", "key Up",
// "walkto Store/Shelf1"). Subsystems register their own commands (navigation adds walkto, the UI
// adds click, the renderer adds screenshot), so the runner knows none of them by name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace grocer {

// A running command: called once per frame until it returns true (done). `words` are the line's
// words after the command name. Report failures through `error` (the run then stops with exit 1).
struct ScriptCommandContext {
  std::vector<std::string> words;
  std::string* error = nullptr;
  int line = 0;
  int framesRun = 0;  ///< frames this command has already been running
  std::function<void(const std::string&)> report;  ///< a line of output for the run's log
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
