// ScriptOutputPath: where a file a script names (`screenshot shots/start.png`) is written. A
// script may come from anyone (a bug report, a shared test), so its files stay under the folder
// the command line gave: no absolute path elsewhere, no "..", no folder on the way that is a link.
#pragma once

#include <filesystem>
#include <string>

#include "app/script_commands.h"

namespace grocer {

// The path to write `name` to under `files.folder`, or false and why not (the reason only).
bool ScriptOutputPath(const ScriptFiles& files, const std::string& name, std::filesystem::path& out,
                      std::string& error);

}  // namespace grocer
