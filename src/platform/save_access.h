// SaveAccess: whether the save folder and its prefs.db can be used before SQLite opens them, so a
// player hears what is wrong in the game's words ("it is read-only", "it is a FIFO") instead of
// SQLite's ("attempt to write a readonly database", "disk I/O error").
#pragma once

#include <filesystem>
#include <string>

namespace grocer {

// The whole one-line message when `saveDir` or `saveDir/prefs.db` cannot hold a save that the
// game writes; "" when both can (or the file is not there yet).
std::string SaveAccessProblem(const std::filesystem::path& saveDir);

}  // namespace grocer
