#include "app/windowed_run.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/script_runner.h"
#include "autoplay/autoplay_run.h"
#include "platform/audio/audio.h"
#include "platform/desktop_dirs.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/pause_overlay.h"
#include "platform/render/debug_lines.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/time.h"
#include "platform/ui/ui_renderer.h"
#include "platform/window.h"

namespace grocer {

namespace {

// The log of a desktop run goes to the state folder as well as to the terminal.
void OpenLogFile() {
  std::error_code ec;
  std::filesystem::path dir = StateDir();
  std::filesystem::create_directories(dir, ec);
  std::string error;
  if (ec || !Log::SetFile((dir / "grocer.log").string(), &error))
    Log::Warning("No log file in " + dir.string() + ": " + (ec ? ec.message() : error));
}

void SaveScreenshot(const Window& window) {
  std::error_code ec;
  std::filesystem::path dir = PicturesDir();
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file = dir / ScreenshotFileName(std::time(nullptr));
  if (!ec && RenderScreenshot(file.string(), window.drawableWidth(), window.drawableHeight()))
    Log::Info("Screenshot saved to " + file.string());
  else
    Log::Warning("Screenshot not saved to " + file.string() + ": " + (ec ? ec.message() : LastScreenshotError()));
}

}  // namespace

int RunWindowed(const AppOptions& options, const std::string& scriptText, std::ostream& out, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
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
  Window window;
  std::string error;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  if (!window.Open(windowOptions, &error)) {
    err << "grocer: " << error << "\n";
    return 1;
  }
  OpenLogFile();
  DebugLines::SetEnabled(options.debugView);
  // Sound only in a window; a machine without a sound device plays silently.
  Audio::OpenDevice();

  Engine& engine = Engine::Instance();
  AutoplayRun autoplay(options.autoplay, out);
  int code = 0;
  long long frame = 0;
  Clock::time_point last = Clock::now(), nextFrame = last, nextStats = last + std::chrono::seconds(1);
  while (!engine.quitRequested()) {
    // 1. Events become input for the coming frame.
    window.PollEvents();
    if (engine.quitRequested()) break;
    if (Input::GetKeyDown(Key::F12)) SaveScreenshot(window);
    // 2. The run's length and its script, as headless: game-clock seconds or frames.
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && Time::unscaledTime >= *options.seconds) break;
    bool away = window.away();
    if (away != PauseOverlay::Shown()) away ? PauseOverlay::Show() : PauseOverlay::Hide();
    if (options.autoplay && !away) autoplay.BeforeFrame();
    // The script stands for the player and waits while the player is away, unless the script
    // itself took the focus away (its `focus lost`): then it watches the paused game.
    if (!options.script.empty() && (!away || window.awayOnRequest())) {
      script.BeforeFrame();
      if (script.Failed()) {
        err << "grocer: " << script.error() << "\n";
        code = 1;
        break;
      }
      if (!options.frames && !options.seconds && script.Finished()) break;
    }
    // 3. The frame runs on the real time since the last one (the engine clamps long stalls);
    //    while the player is in another window, no time passes at all.
    Clock::time_point now = Clock::now();
    float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Frame(away ? 0.0f : seconds);
    ++frame;
    // 4. Render and show it, unless nobody can see it.
    bool visible = !window.minimized();
    if (visible) {
      SceneRenderer::Instance().RenderFrame(window.drawableWidth(), window.drawableHeight());
      window.Present();
    }
    if (options.stats && now >= nextStats) {
      RenderStats s = LastFrameStats();
      out << "frame " << Time::frameCount << ": " << s.drawCalls << " draw calls, " << s.triangles << " triangles\n";
      nextStats = now + std::chrono::seconds(1);
    }
    // 5. Pacing: hold the target rate; a hidden or paused window idles instead of spinning.
    int target = Time::targetFrameRate > 0 && !away ? Time::targetFrameRate : (visible && !away ? 0 : 30);
    if (target > 0) {
      auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      nextFrame += period;
      Clock::time_point after = Clock::now();
      if (nextFrame < after - period) nextFrame = after;  // fell far behind: start afresh
      std::this_thread::sleep_until(nextFrame);
    }
  }
  Audio::CloseDevice();
  UIRenderer::ReleaseGL();
  window.Close();
  Log::SetFile("");
  return code;
}

}  // namespace grocer
