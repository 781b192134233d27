/*
 * Chooses folders from environment values and a user-dirs text, taking the first absolute
 * candidate and falling back to a place under the home folder. The overloads with parameters hold
 * the rules and touch neither the real environment nor a file; those without gather the process's
 * values and call them. Folders are only named here, neither created nor checked for existence.
 */
#include "platform/desktop_dirs.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace grocer {

namespace {

// With HOME unset or empty the fallbacks become relative to the working directory.
std::filesystem::path Home(const EnvLookup& env) {
  const char* home = env("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}

bool UsableDir(const char* value) { return value && *value && std::filesystem::path(value).is_absolute(); }

// The value of XDG_PICTURES_DIR="..." in a user-dirs.dirs text, with $HOME expanded; "" if none.
std::string UserDirsPictures(const std::string& text, const std::filesystem::path& home) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    size_t at = line.find(key);
    // Skips a line whose '#' stands before the key. Without a '#', find gives npos, which is
    // larger than any position, so the line is kept.
    if (at == std::string::npos || line.find('#') < at) continue;
    std::string value = line.substr(at + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The 5 is the length of "$HOME": with home /home/sam, "$HOME/Photos" becomes
    // /home/sam/Photos.
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    return value;
  }
  return "";
}

}  // namespace

std::filesystem::path PicturesDir(const EnvLookup& env, const std::string& userDirs) {
  if (const char* dir = env("XDG_PICTURES_DIR"); UsableDir(dir)) return dir;
  std::filesystem::path home = Home(env);
  std::string fromFile = UserDirsPictures(userDirs, home);
  // An empty result, meaning no entry was found, fails this test just as a relative path does.
  if (UsableDir(fromFile.c_str())) return fromFile;
  return home / "Pictures";
}

std::filesystem::path StateDir(const EnvLookup& env) {
  if (const char* dir = env("XDG_STATE_HOME"); UsableDir(dir)) return std::filesystem::path(dir) / "grocer";
  return Home(env) / ".local" / "state" / "grocer";
}

std::filesystem::path PicturesDir() {
  EnvLookup env = [](const char* name) { return std::getenv(name); };
  std::filesystem::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); UsableDir(c)) config = c;
  else config = Home(env) / ".config";
  // If the file cannot be opened the text stays empty, and the choice falls through to the default
  // under home.
  std::ifstream file(config / "user-dirs.dirs");
  std::stringstream text;
  text << file.rdbuf();
  return PicturesDir(env, text.str());
}

std::filesystem::path StateDir() {
  return StateDir([](const char* name) { return std::getenv(name); });
}

std::string ScreenshotFileName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The finished name takes 26 characters plus the terminator, well within the buffer.
  char name[64];
  std::strftime(name, sizeof name, "grocer-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace grocer
