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

#if GROCER_WEB
#include <emscripten.h>

#include "platform/render/world_pixel_governor.h"
#endif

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

#if GROCER_WEB
// The browser build keeps no pictures folder: F12 does nothing there.
void SaveScreenshot(const Window&) {}
#else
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
#endif

using Clock = std::chrono::steady_clock;

// One windowed run: the window, the script and autoplay standing in for the player, and the
// clocks. Frame() is one pass of the loop; the desktop loops over it, the browser calls it from
// its frame callback (the page's thread must return to the browser between frames).
struct WindowedSession {
  WindowedSession(const AppOptions& runOptions, std::ostream& runOut, std::ostream& runErr)
      : options(runOptions), out(runOut), err(runErr), autoplay(runOptions.autoplay, runOut) {}

  // Opens the window, the log and the sound; false (with the message printed) when it cannot.
  bool Open(const std::string& scriptText);
  // Plays one frame; false once the run has ended (the code says how).
  bool Frame();
  // Holds the target rate after a frame; a hidden or paused window idles instead of spinning.
  void Pace();
  void Close();

  AppOptions options;
  std::ostream& out;
  std::ostream& err;
  ScriptRunner script;
  Window window;
  AutoplayRun autoplay;
  int code = 0;
  long long frame = 0;
  bool visible = true, away = false;
  Clock::time_point last = Clock::now(), nextFrame = last, nextStats = last + std::chrono::seconds(1);
};

bool WindowedSession::Open(const std::string& scriptText) {
  if (!options.script.empty()) {
    std::string error;
    if (!script.LoadText(scriptText, options.script, error)) {
      err << "grocer: " << error << "\n";
      return false;
    }
    script.output = [this](const std::string& line) { out << line << "\n"; };
    script.files = ScriptFilesOf(options);
  }
  std::string error;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  if (!window.Open(windowOptions, &error)) {
    err << "grocer: " << error << "\n";
    return false;
  }
  OpenLogFile();
  DebugLines::SetEnabled(options.debugView);
  // Sound only in a window; a machine without a sound device plays silently.
  Audio::OpenDevice();
  return true;
}

bool WindowedSession::Frame() {
  Engine& engine = Engine::Instance();
  if (engine.quitRequested()) return false;
  // 1. Events become input for the coming frame.
  window.PollEvents();
  if (engine.quitRequested()) return false;
  if (Input::GetKeyDown(Key::F12)) SaveScreenshot(window);
  // 2. The run's length and its script, as headless: game-clock seconds or frames.
  if (options.frames && frame >= *options.frames) return false;
  if (options.seconds && Time::unscaledTime >= *options.seconds) return false;
  away = window.away();
  if (away != PauseOverlay::Shown()) away ? PauseOverlay::Show() : PauseOverlay::Hide();
  if (options.autoplay && !away) autoplay.BeforeFrame();
  // The script stands for the player and waits while the player is away, unless the script
  // itself took the focus away (its `focus lost`): then it watches the paused game.
  if (!options.script.empty() && (!away || window.awayOnRequest())) {
    script.BeforeFrame();
    if (script.Failed()) {
      err << "grocer: " << script.error() << "\n";
      code = 1;
      return false;
    }
    if (!options.frames && !options.seconds && script.Finished()) return false;
  }
  // 3. The frame runs on the real time since the last one (the engine clamps long stalls);
  //    while the player is in another window, no time passes at all.
  Clock::time_point now = Clock::now();
  float seconds = std::chrono::duration<float>(now - last).count();
  last = now;
  engine.Frame(away ? 0.0f : seconds);
  ++frame;
  // 4. Render and show it, unless nobody can see it.
  visible = !window.minimized();
  if (visible) {
    SceneRenderer::Instance().RenderWindowFrame(window.drawableWidth(), window.drawableHeight());
    window.Present();
  }
  if (options.stats && now >= nextStats) {
    RenderStats s = LastFrameStats();
    out << "frame " << Time::frameCount << ": " << s.drawCalls << " draw calls, " << s.triangles << " triangles\n";
    nextStats = now + std::chrono::seconds(1);
  }
  return true;
}

void WindowedSession::Pace() {
  int target = Time::targetFrameRate > 0 && !away ? Time::targetFrameRate : (visible && !away ? 0 : 30);
  if (target <= 0) return;
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
  nextFrame += period;
  Clock::time_point after = Clock::now();
  if (nextFrame < after - period) nextFrame = after;  // fell far behind: start afresh
  std::this_thread::sleep_until(nextFrame);
}

void WindowedSession::Close() {
  Audio::CloseDevice();
  UIRenderer::ReleaseGL();
  window.Close();
  Log::SetFile("");
}

}  // namespace

#if GROCER_WEB
// A phone shows the page at two or three pixels per point, and a browser without a GPU to hand
// lights every pixel on the CPU: the world is drawn at most at about half a million pixels (a
// phone's screen at some 1.3 pixels per point), fewer while the frames come too slowly, and
// stretched to the canvas; the interface keeps the canvas's full resolution, so its text stays
// sharp. The mesh copies go up as one plain mesh (SceneRenderer::SetFlattenCopies): such a
// browser draws each instanced copy as a draw of its own.
constexpr int64_t kBrowserWorldPixels = 500'000, kBrowserLeastWorldPixels = 250'000;

// The browser's loop: the session, and the world's pixel budget following the frame rate.
struct BrowserLoop {
  WindowedSession session;
  WorldPixelGovernor governor{kBrowserWorldPixels, kBrowserLeastWorldPixels};
  double lastFrameMs = 0;

  // Sets the world's budget from the time since the last frame.
  void PaceWorld() {
    const double nowMs = emscripten_get_now();
    if (lastFrameMs > 0) SceneRenderer::Instance().SetWorldPixelBudget(governor.Frame((nowMs - lastFrameMs) / 1000));
    lastFrameMs = nowMs;
  }
};

// The browser paces the frames (one per display refresh) and the page's thread returns to it after
// each. The loop lives on the heap for as long as the page; the run never returns.
int RunWindowed(const AppOptions& options, const std::string& scriptText, std::ostream& out, std::ostream& err) {
  auto* loop = new BrowserLoop{WindowedSession(options, out, err)};
  WindowedSession* session = &loop->session;
  // The window is the page's canvas, as large as the page; SDL keeps it so as the page resizes.
  session->options.width = EM_ASM_INT({ return window.innerWidth; });
  session->options.height = EM_ASM_INT({ return window.innerHeight; });
  if (!session->Open(scriptText)) return 1;
  SceneRenderer::Instance().SetWorldPixelBudget(kBrowserWorldPixels);
  SceneRenderer::Instance().SetFlattenCopies(true);
  Engine::Instance().onLoadError = [](const std::string& message) { std::cerr << "grocer: " << message << "\n"; };
  emscripten_set_main_loop_arg(
      [](void* running) {
        auto* loop = static_cast<BrowserLoop*>(running);
        WindowedSession* run = &loop->session;
        loop->PaceWorld();
        if (run->Frame()) {
          // The page takes its loading screen down once the store is on the canvas.
          if (run->frame == 1)
            EM_ASM({
              if (Module['onFirstFrame']) Module['onFirstFrame']();
            });
          return;
        }
        emscripten_cancel_main_loop();
        run->Close();
      },
      loop, 0, true);
  return 0;
}
#else
int RunWindowed(const AppOptions& options, const std::string& scriptText, std::ostream& out, std::ostream& err) {
  WindowedSession session(options, out, err);
  if (!session.Open(scriptText)) return 1;
  while (session.Frame()) session.Pace();
  session.Close();
  return session.code;
}
#endif

}  // namespace grocer
