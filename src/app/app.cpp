#include "app/app.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/app_options.h"
#include "app/build_identity.h"
#include "app/recorded_scene.h"
#include "app/save_transfer.h"
#include "app/script_commands.h"
#include "app/script_file.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "app/state_dump.h"
#include "app/windowed_run.h"
#include "autoplay/autoplay_run.h"
#include "core/saved_keys.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/field_codec.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_backup.h"
#include "platform/random.h"
#include "platform/render/render_stats.h"
#include "platform/sqlite_prefs_store.h"
#include "platform/time.h"
#include "platform/ui/player_notice.h"
#include "platform/ui/screen_area.h"
#include "report/balance_report.h"
#include "report/run_sampler.h"

namespace grocer {

namespace {

std::string AssetsDir() {
  if (const char* env = std::getenv("GROCER_ASSETS"); env && *env) return env;
  return GROCER_ASSETS_DIR;
}

std::filesystem::path ScenesDir() { return std::filesystem::path(AssetsDir()) / "scenes"; }

// The scene files in build order: the loading scene opens the one after it.
std::vector<std::string> BuildScenes() {
  std::string scenes = ScenesDir().string() + "/";
  return {scenes + "loading.json", scenes + "game.json"};
}

std::filesystem::path SaveDirOf(const AppOptions& options) {
  return options.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options.saveDir);
}

// An export reads a save that is there: a mistyped --save-dir must not make a folder and an empty
// save and export nothing as if it were the player's progress.
bool CheckSaveToExport(const AppOptions& options, std::string& error) {
  std::filesystem::path dir = SaveDirOf(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    return error = dir.string() + ": no save to export: there is no such folder", false;
  // Backups alone are a save too: opening it puts the newest good one back.
  auto present = [&](const std::filesystem::path& file) {
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  };
  bool any = present(dir / "prefs.db");
  for (int n = 1; n <= kPrefsBackupCount; ++n) any = any || present(PrefsBackupPath(dir / "prefs.db", n));
  if (!any) return error = dir.string() + ": no save to export: the folder holds no prefs.db", false;
  return true;
}

constexpr double kPrefsLongestHold = 0.5;  // seconds

// Opens the saved progress and hands it to PlayerPrefs. A damaged store is moved aside (the store
// logs it); a save folder that cannot be used at all stops the game before it can lose anything.
std::unique_ptr<SqlitePrefsStore> OpenSave(const AppOptions& options) {
  std::filesystem::path dir = SaveDirOf(options);
  PrefsOpenOptions open;
  open.startUpBackup = options.exportSave.empty() && options.importSave.empty();
  open.stageKey = SavedKeys::NavmeshLevel;
  PrefsOpenResult opened = SqlitePrefsStore::Open(dir, open);
  // The store made the folder; the reports of this run go beside the progress.
  Analytics::OpenFile(dir / "analytics.jsonl");
  // The store has logged the whole story; the player gets one line of it.
  if (opened.restoredFromBackup) PlayerNotice::Show("Your save was damaged: restored from its latest backup");
  else if (opened.droppedRows > 0) PlayerNotice::Show("Your save was damaged: values taken from its backups");
  else if (!opened.warning.empty()) PlayerNotice::Show("Your save was damaged: a new game was started");
  opened.store->onSavingChanged = [](bool failing) {
    if (failing) PlayerNotice::Hold("Saving failed: trying again");
    else PlayerNotice::Show("Saving works again");
  };
  // A few commits a second of the game's clock, and at once for money, purchases and levels.
  opened.store->grouping() = {kPrefsLongestHold, SavedKeys::CommitsAtOnce, [] { return Time::unscaledTime; }};
  PlayerPrefs::Attach(opened.store.get(), std::move(opened.values));
  for (const auto& [key, value] : options.setInts) PlayerPrefs::SetInt(key, value);
  for (const auto& [key, value] : options.setFloats) PlayerPrefs::SetFloat(key, value);
  PlayerPrefs::Save();
  return std::move(opened.store);
}

// Runs the fixed-step game until the run's length is reached or its script has played.
int RunHeadless(const AppOptions& options, const std::string& scriptText, std::ostream& out, std::ostream& err,
                bool& failed, bool& autoplayUnfinished) {
  ScriptRunner script;
  if (!options.script.empty()) {
    std::string error;
    if (!script.LoadText(scriptText, options.script, error)) {
      err << "grocer: " << error << "\n";
      return 1;
    }
    script.output = [&out](const std::string& line) { out << line << "\n"; };
    script.files = ScriptFilesOf(options);
  }
  long long limit = -1;
  if (options.frames) limit = *options.frames;
  if (options.seconds) limit = std::llround(*options.seconds / Time::kFixedStep);
  Engine& engine = Engine::Instance();
  AutoplayRun autoplay(options.autoplay, out);
  for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
    if (options.autoplay) {
      autoplay.BeforeFrame();
      // The run ends once there is nothing left to open, or the player cannot go on (or at its
      // length, if that comes first).
      if (autoplay.Complete() || autoplay.Stuck()) break;
    }
    if (!options.script.empty()) {
      script.BeforeFrame();
      if (script.Failed()) {
        err << "grocer: " << script.error() << "\n";
        return 1;
      }
      if (limit < 0 && script.Finished()) break;
    }
    engine.Frame(Time::kFixedStep);
    if (failed || engine.quitRequested()) break;
  }
  autoplayUnfinished = options.autoplayUntilComplete && !autoplay.Complete();
  return failed ? 1 : 0;
}

// --report: the run's last sample, then the report's files. Printed before any state dump, which
// stays the last thing printed.
int WriteReport(const AppOptions& options, RunSampler& sampler, int code, std::ostream& out, std::ostream& err) {
  sampler.Finish();
  std::string error;
  if (!WriteBalanceReport(options.reportDir, sampler.series(), error)) {
    err << "grocer: " << error << "\n";
    return 1;
  }
  out << "grocer: balance report written to " << options.reportDir << "\n";
  return code;
}

int Finish(const AppOptions& options, int code, RunSampler* sampler, std::ostream& out, std::ostream& err) {
  if (code == 0 && !options.screenshot.empty()) {
    const ScriptCommandFn* shot = ScriptCommands::Find("screenshot");
    if (!shot) {
      err << "grocer: this build cannot take screenshots\n";
      code = 1;
    } else {
      std::string error;
      ScriptCommandContext ctx;
      ctx.words = {options.screenshot};
      ctx.files.asGiven = true;  // the command line's own file, wherever it names it
      ctx.error = &error;
      ctx.report = [&out](const std::string& line) { out << line << "\n"; };
      (*shot)(ctx);
      if (!error.empty()) {
        err << "grocer: " << error << "\n";
        code = 1;
      }
    }
  }
  if (options.stats) {
    RenderStats stats = LastFrameStats();
    out << "render: " << stats.drawCalls << " draw calls, " << stats.triangles << " triangles, " << stats.batches
        << " batches, " << stats.instances << " instances\n";
  }
  Engine::Instance().Quit();
  if (code == 0 && sampler) code = WriteReport(options, *sampler, code, out, err);
  if (options.dumpState) out << DumpStateText(2) << "\n";
  return code;
}

// --export-save and --import-save: the save and the file, nothing else runs.
int TransferSave(const AppOptions& options, const SavedValues& imported, std::ostream& out, std::ostream& err) {
  std::string message;
  int code = 0;
  if (!options.exportSave.empty()) {
    size_t exported = 0;
    if (!ExportSave(options.exportSave, SaveDirOf(options), exported, message)) code = 1;
    else out << "grocer: exported " << exported << " saved values to " << options.exportSave << "\n";
    if (!message.empty()) err << "grocer: " << message << "\n";
  } else {
    ApplyImportedSave(imported);
    out << "grocer: imported " << imported.size() << " saved values from " << options.importSave << "\n";
  }
  PlayerPrefs::Save();
  PlayerPrefs::Detach();
  return code;
}

// The last commit, once the run is over: a save left behind by a disk that never recovered is the
// run's outcome too.
int CloseSave(std::unique_ptr<SqlitePrefsStore>& store, int code, std::ostream& err) {
  if (!store || store->Close()) return code;
  err << "grocer: the progress of this run could not all be saved to " << store->path().string()
      << "; the save is behind what was played\n";
  return code == 0 ? kExitSaveBehind : code;
}

}  // namespace

int RunApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunApp(args, std::cout, std::cerr);
}

int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AppOptions options;
  std::string error;
  if (!ParseAppOptions(args, options, error)) {
    err << "grocer: " << error << "\n" << UsageText();
    return 2;
  }
  if (options.help) {
    out << UsageText();
    return 0;
  }

  // A script path that is no script file is a wrong command line: refused before anything runs.
  std::string scriptText;
  if (!options.script.empty() && !ReadScriptFile(options.script, scriptText, error)) {
    err << "grocer: " << error << "\n";
    return 2;
  }

  // A report folder that cannot take files is refused before a long run is spent on it.
  if (!options.reportDir.empty() && !PrepareReportDir(options.reportDir, error)) {
    err << "grocer: " << error << "\n";
    return 2;
  }

  // A folder for the script's screenshots that is not there is refused before the run.
  if (!options.screenshotDir.empty() && !std::filesystem::is_directory(options.screenshotDir)) {
    err << "grocer: " << options.screenshotDir << ": cannot write the script's screenshots there: it is not a folder\n";
    return 2;
  }

  // A bad file to import is refused before the save is even opened.
  SavedValues imported;
  if (!options.importSave.empty() && !ReadSaveFile(options.importSave, imported, error)) {
    err << "grocer: " << error << "\n";
    return 1;
  }

  if (!options.exportSave.empty() && !CheckSaveToExport(options, error)) {
    err << "grocer: " << error << "\n";
    return 1;
  }

  // A recording starts in one of the game's scenes, or it could never be replayed.
  std::string recordedScene;
  if (!options.record.empty() && !options.scene.empty() &&
      !SceneToRecord(ScenesDir(), options.scene, recordedScene, error)) {
    err << "grocer: " << options.record << ": cannot record: " << error << "\n";
    return 2;
  }

  // A replay takes its start from the recording; a file that is not a whole recording is refused here.
  Recording recording;
  if (!options.replay.empty()) {
    if (!ReadRecording(options.replay, recording, error)) {
      err << "grocer: " << error << "\n";
      return 2;
    }
    if (!recording.start.scene.empty() && !SceneToReplay(ScenesDir(), recording.start.scene, options.scene, error)) {
      err << "grocer: " << options.replay << ": " << error << "\n";
      return 2;
    }
    options.seed = recording.start.seed;
    options.ads = recording.start.ads;
    options.width = recording.start.width;
    options.height = recording.start.height;
  }

  Engine& engine = Engine::Instance();
  engine.Reset();
  Random::InitState(options.seed);
  AdsBehaviour ads = AdsBehaviour::Normal;
  ParseAdsBehaviour(options.ads, ads);
  AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(ads));
  // The screen a headless run imagines: layout, taps and screenshots use it.
  if (options.headless) Input::SetScreenSize(options.width, options.height);
  Log::SetVerbose(options.verbose);
  const auto& safe = options.safeArea;
  ScreenArea::SetSafeInsets({static_cast<float>(safe[0]), static_cast<float>(safe[1]), static_cast<float>(safe[2]),
                             static_cast<float>(safe[3])});
  std::unique_ptr<SqlitePrefsStore> store;
  try {
    // A replay plays on the recorded values in memory: the player's save is never opened.
    if (!options.replay.empty()) PlayerPrefs::Attach(nullptr, recording.start.save);
    else store = OpenSave(options);
  } catch (const PrefsError& e) {
    err << "grocer: " << e.what() << "\n";
    return 1;
  }
  if (!options.exportSave.empty() || !options.importSave.empty())
    return CloseSave(store, TransferSave(options, imported, out, err), err);

  SessionRecorder recorder;
  if (!options.record.empty()) {
    RecordingStart start{BuildIdentity(),      options.seed,          options.ads, recordedScene,
                         Input::screenWidth(), Input::screenHeight(), 60,          PlayerPrefs::All()};
    if (!recorder.Start(options.record, start, options.overwrite, error)) {
      err << "grocer: " << error << "\n";
      PlayerPrefs::Detach();
      return 1;
    }
  }

  bool failed = false, autoplayUnfinished = false;
  engine.onLoadError = [&](const std::string& message) {
    err << "grocer: " << message << "\n";
    failed = true;
  };
  engine.buildScenes = BuildScenes();
  std::unique_ptr<RunSampler> sampler;
  if (!options.reportDir.empty()) {
    sampler = std::make_unique<RunSampler>();
    engine.onFrameEnd.push_back([&sampler] { sampler->AfterFrame(); });
  }
  int code = 0;
  try {
    engine.LoadSceneNow(options.scene.empty() ? engine.buildScenes.front() : options.scene);
  } catch (const SceneError& e) {
    err << "grocer: " << e.what() << "\n";
    // A recording whose scene does not load is an unusable file, not a game that diverged.
    code = options.replay.empty() ? 1 : 2;
  }
  if (code == 0 && !options.replay.empty()) {
    ReplayResult replayed = ReplayFrames(recording, options.replay, BuildIdentity());
    (replayed.diverged ? err : out) << "grocer: " << replayed.message << "\n";
    code = failed || replayed.otherBuild ? 2 : replayed.diverged ? 1 : 0;
  } else if (code == 0) {
    code = options.headless ? RunHeadless(options, scriptText, out, err, failed, autoplayUnfinished)
                            : RunWindowed(options, scriptText, out, err);
  }
  // The recording ends with the state after the last frame, before quitting changes anything.
  if (!options.record.empty() && !recorder.Finish(error)) {
    err << "grocer: " << error << "\n";
    code = 1;
  }
  code = Finish(options, code, sampler.get(), out, err);
  // Told to play until complete, it ran out of time: the report and dump are written all the same.
  if (code == 0 && autoplayUnfinished) code = kExitAutoplayNotComplete;
  engine.onFrameEnd.clear();
  engine.Shutdown();
  Analytics::CloseFile();
  PlayerPrefs::Detach();
  return CloseSave(store, code, err);
}

}  // namespace grocer
