// Where a desktop run puts screenshots and its log, by the freedesktop rules.
#include "platform/desktop_dirs.h"

#include <gtest/gtest.h>

#include <map>

namespace grocer {
namespace {

// Tests the folder rules as plain functions: the environment comes in as a lookup and the
// user-dirs file as text, so the real ones are neither read nor changed. Env keeps the map inside
// the lambda, so the returned strings live as long as the lookup, and an unset name gives null as
// getenv does.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopDirs, PicturesComeFromTheEnvironmentThenTheUserDirsFileThenHome) {
  EXPECT_EQ(PicturesDir(Env({{"HOME", "/home/a"}, {"XDG_PICTURES_DIR", "/pics"}}), ""), "/pics");
  // $HOME inside the file's value is expanded from the same lookup.
  EXPECT_EQ(PicturesDir(Env({{"HOME", "/home/a"}}), "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"), "/home/a/Bilder");
  EXPECT_EQ(PicturesDir(Env({{"HOME", "/home/a"}}), ""), "/home/a/Pictures");
  EXPECT_EQ(PicturesDir(Env({{"HOME", "/home/a"}, {"XDG_PICTURES_DIR", "relative"}}), ""), "/home/a/Pictures")
      << "a relative folder is ignored";
  EXPECT_EQ(PicturesDir(Env({{"HOME", "/home/a"}}), "#XDG_PICTURES_DIR=\"/x\"\n"), "/home/a/Pictures");
}

TEST(DesktopDirs, TheLogGoesToTheStateFolder) {
  EXPECT_EQ(StateDir(Env({{"HOME", "/home/a"}, {"XDG_STATE_HOME", "/state"}})), "/state/grocer");
  EXPECT_EQ(StateDir(Env({{"HOME", "/home/a"}})), "/home/a/.local/state/grocer");
  EXPECT_EQ(StateDir(Env({{"HOME", "/home/a"}, {"XDG_STATE_HOME", "st"}})), "/home/a/.local/state/grocer");
}

TEST(DesktopDirs, ScreenshotsAreNamedByTheirMoment) {
  std::string name = ScreenshotFileName(0);
  // Second 0 falls in 1970 or, west of Greenwich, still in 1969, so only the shared 19 can be
  // expected.
  EXPECT_EQ(name.rfind("grocer-19", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
}

}  // namespace
}  // namespace grocer
