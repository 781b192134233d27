// Desktop folders: where a desktop build puts its screenshots (the XDG pictures folder) and its
// log (the XDG state folder), found the way the freedesktop rules say.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace grocer {

using EnvLookup = std::function<const char*(const char*)>;

// $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of ~/.config/user-dirs.dirs (`userDirs` is its text,
// "$HOME/..." expanded), else ~/Pictures; relative answers are ignored as the rules say.
std::filesystem::path PicturesDir(const EnvLookup& env, const std::string& userDirs);
// $XDG_STATE_HOME/grocer, else ~/.local/state/grocer.
std::filesystem::path StateDir(const EnvLookup& env);

// The same for this process, reading its environment and user-dirs file.
std::filesystem::path PicturesDir();
std::filesystem::path StateDir();
// "grocer-20261223-221530.png": a screenshot's name for the wall-clock moment `when`.
std::string ScreenshotFileName(std::time_t when);

}  // namespace grocer
