// AppHooks: what the application asks of parts it does not know by name: the window's run loop
// (absent in a build without the renderer) and the renderer's per-frame statistics.
#pragma once

#include <functional>
#include <string>

#include "app/app_options.h"

namespace grocer {

struct AppHooks {
  // Runs the game in a window until it quits; returns the exit code.
  static std::function<int(const AppOptions&)>& Windowed() {
    static std::function<int(const AppOptions&)> fn;
    return fn;
  }
  // One line of render statistics for --stats (draw calls, triangles).
  static std::function<std::string()>& Stats() {
    static std::function<std::string()> fn;
    return fn;
  }
};

}  // namespace grocer
