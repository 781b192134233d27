// The fuzz targets' bodies: libFuzzer calls them from fuzz/*_fuzz.cpp, and the normal suite
// replays every seed and regression input of fuzz/corpus/ through them (tests/fuzz/).
#pragma once

#include <cmath>
#include <sstream>

#include "app/app_options.h"
#include "app/recording_file.h"
#include "app/script_runner.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/sqlite_prefs_store.h"
#include "platform/template.h"
#include "platform/time.h"
#include "fuzz/fuzz_support.h"

namespace grocer::fuzz {

// The scene loader given arbitrary scene files: the input is up to four files, cut at lines
// "@@@", written as scenes/main.json, scenes/a.json, scenes/parts/b.json and templates.json, so
// includes, templates and their mistakes are all reached. Anything but SceneError is a fault.
inline void FuzzSceneLoader(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = TempFolder("scene");
  static const char* const kNames[] = {"scenes/main.json", "scenes/a.json", "scenes/parts/b.json", "templates.json"};
  std::filesystem::remove_all(folder / "scenes");
  std::vector<std::string_view> files = Split(data, size, "\n@@@\n");
  for (size_t i = 0; i < files.size() && i < std::size(kNames); ++i) WriteFile(folder / kNames[i], files[i]);

  PlayerPrefs::Detach();
  Engine& engine = Engine::Instance();
  engine.Reset();
  try {
    SceneLoader::LoadFile(engine.scene(), (folder / kNames[0]).string());
    engine.Frame(Time::kFixedStep);
  } catch (const SceneError&) {
  }
  engine.Reset();
  PlayerPrefs::Detach();
}

// The save store opening a prefs.db made of arbitrary bytes (and, after a line "@@@", a -wal file
// beside it). It must read it, or keep it aside and start fresh, or stop with PrefsError; and a
// store it opened must take a write and open again.
inline void FuzzPrefsStore(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = TempFolder("prefs");
  std::filesystem::path save = folder / "save";
  std::filesystem::remove_all(save);
  std::vector<std::string_view> files = Split(data, size, "\n@@@\n");
  WriteFile(save / "prefs.db", files[0]);
  if (files.size() > 1) WriteFile(save / "prefs.db-wal", files[1]);
  try {
    {
      PrefsOpenResult opened = SqlitePrefsStore::Open(save);
      opened.store->Write("Currency", {PrefValue::Type::Float, 0, 5});
      opened.store->Commit();
    }
    PrefsOpenResult again = SqlitePrefsStore::Open(save);
    if (!again.warning.empty()) __builtin_trap();  // the store it wrote itself must read clean
  } catch (const PrefsError&) {
  }
}

// The --script parser given arbitrary text: it loads the script or refuses it with a message.
inline void FuzzScriptParser(const uint8_t* data, size_t size) {
  grocer::Log::SetEcho(false);
  ScriptRunner runner;
  std::string error;
  runner.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
}

// The command line given arbitrary arguments (the input cut at zero bytes): it is parsed or
// refused with a message, and never reaches a run that cannot end.
inline void FuzzCommandLine(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  for (std::string_view part : Split(data, size, std::string_view("\0", 1))) args.emplace_back(part);
  AppOptions options;
  std::string error;
  if (ParseAppOptions(args, options, error)) {
    if (options.seconds && !std::isfinite(*options.seconds)) __builtin_trap();
    if (options.headless && !options.seconds && !options.frames && options.script.empty() && options.replay.empty())
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
}

// A --replay file of arbitrary bytes: it reads as a whole recording or is refused with one line
// naming the file; what it reads never holds a frame the replay could not feed, nor more frames
// than its checks allow.
inline void FuzzRecordingFile(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Recording recording;
  std::string error;
  if (ParseRecording(in, "fuzz.rec", recording, error)) {
    for (const RecordedFrame& frame : recording.frames)
      if (frame.count < 1 || !std::isfinite(frame.step) || frame.step < 0) __builtin_trap();
    // A file's length bounds how long it replays: no more frames than run to each check.
    const int64_t bound = static_cast<int64_t>(recording.checks.size() + 1) * recording.start.checkEvery;
    if (recording.FrameCount() > bound || recording.FrameCount() > kMaxRecordedFrames) __builtin_trap();
  } else if (error.rfind("fuzz.rec:", 0) != 0 || error.find('\n') != std::string::npos) {
    __builtin_trap();
  }
}

}  // namespace grocer::fuzz
