// RecordedScene: the scene a recording starts in. Only the game's own scene files are recorded
// and replayed (a replay file comes from anyone, and its scene line must not read any file on the
// machine as a scene); they are written by their path under the scenes folder, so a recording
// replays wherever the game is installed.
#pragma once

#include <filesystem>
#include <string>

namespace grocer {

// The name to record for the scene file `given` (a --scene path), or false and why not.
bool SceneToRecord(const std::filesystem::path& scenesDir, const std::string& given, std::string& recorded,
                   std::string& error);

// The scene file a recording's scene line names (a name under the scenes folder; older
// recordings hold a full path), or false and why not.
bool SceneToReplay(const std::filesystem::path& scenesDir, const std::string& recorded, std::string& path,
                   std::string& error);

}  // namespace grocer
