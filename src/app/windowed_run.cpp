#include "app/windowed_run.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/render/debug_lines.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_renderer.h"
#include "platform/time.h"
#include "platform/ui/ui_renderer.h"
#include "platform/window.h"

namespace grocer {

int RunWindowed(const AppOptions& options) {
  using Clock = std::chrono::steady_clock;
  Window window;
  std::string error;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  if (!window.Open(windowOptions, &error)) {
    std::cerr << "grocer: " << error << "\n";
    return 1;
  }
  DebugLines::SetEnabled(options.debugView);
  // Sound only in a window; a machine without a sound device plays silently.
  Audio::OpenDevice();

  Engine& engine = Engine::Instance();
  Clock::time_point last = Clock::now(), nextFrame = last, nextStats = last + std::chrono::seconds(1);
  while (!engine.quitRequested()) {
    // 1. Events become input for the coming frame.
    window.PollEvents();
    if (engine.quitRequested()) break;
    // 2. The frame runs on the real time since the last one (the engine clamps long stalls).
    Clock::time_point now = Clock::now();
    float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Frame(seconds);
    // 3. Render and show it, unless nobody can see it.
    bool visible = !window.minimized();
    if (visible) {
      SceneRenderer::Instance().RenderFrame(window.drawableWidth(), window.drawableHeight());
      window.Present();
    }
    if (options.stats && now >= nextStats) {
      RenderStats s = LastFrameStats();
      std::cout << "frame " << Time::frameCount << ": " << s.drawCalls << " draw calls, " << s.triangles << " triangles\n";
      nextStats = now + std::chrono::seconds(1);
    }
    // 4. Pacing: hold the target rate; a hidden window idles instead of spinning.
    int target = Time::targetFrameRate > 0 ? Time::targetFrameRate : (visible ? 0 : 30);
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
  return 0;
}

}  // namespace grocer
