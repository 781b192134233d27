// Runs the game's command line in-process, as a player or a script would, and captures what it
// prints. Each run gets a fresh engine; save folders are real folders on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/log.h"

namespace grocer::testing {

// The saved quest level of a store whose guided start is over (free play).
inline constexpr const char* kGuidedQuestsDone = "QuestLevel=1000";

struct AppRun {
  int code = 0;
  std::string out, err;
  // The last JSON object printed (the --dump-state output).
  nlohmann::json State() const {
    auto start = out.rfind("\n{");
    std::string text = start == std::string::npos ? out : out.substr(start + 1);
    if (text.empty() || text[0] != '{') text = out.substr(out.find('{'));
    return nlohmann::json::parse(text);
  }
  std::string Pref(const std::string& key) const { return State()["prefs"].value(key, nlohmann::json()).dump(); }
  // Every one-line state printed by the script's `dump` commands, in order.
  std::vector<nlohmann::json> Dumps() const {
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }
};

// A dumped object by its path (an empty object, and a failure, when the dump has none).
inline const nlohmann::json& DumpedObject(const nlohmann::json& state, const std::string& path) {
  static const nlohmann::json kNone = nlohmann::json::object();
  for (const nlohmann::json& o : state["objects"])
    if (o["path"] == path) return o;
  ADD_FAILURE() << "no object " << path;
  return kNone;
}

// A dumped object by its path, or null when the dump has none.
inline const nlohmann::json* FindObject(const nlohmann::json& state, const std::string& path) {
  for (const nlohmann::json& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// A dumped saved value (null when the save has no such key).
inline nlohmann::json Pref(const nlohmann::json& state, const std::string& key) {
  auto it = state["prefs"].find(key);
  return it == state["prefs"].end() ? nlohmann::json() : (*it)["value"];
}

inline AppRun RunGame(const std::vector<std::string>& args) {
  Log::SetEcho(false);
  std::ostringstream out, err;
  AppRun run;
  run.code = RunApp(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// A file's whole text ("" when it cannot be read).
inline std::string ReadAllText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder under the test temp dir, removed when the test ends.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_(std::filesystem::path(::testing::TempDir()) / ("grocer-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string File(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return (path_ / name).string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace grocer::testing
