// RenderHooks: the few meeting points between the 3D renderer and what draws on top of it (the
// UI), so neither has to know the other: overlays drawn after the scene, and the main camera's
// projection for world-space labels.
#pragma once

#include <functional>
#include <glm/mat4x4.hpp>
#include <vector>

namespace grocer {

struct RenderHooks {
  // Drawn in order after the 3D pass, with a current GL context: (framebuffer width, height).
  static std::vector<std::function<void(int, int)>>& Overlays() {
    static std::vector<std::function<void(int, int)>> overlays;
    return overlays;
  }
  // World to clip space of the main camera for a viewport of (width, height); identity until a
  // camera is there.
  static std::function<glm::mat4(int, int)>& ViewProjection() {
    static std::function<glm::mat4(int, int)> fn = [](int, int) { return glm::mat4(1); };
    return fn;
  }
};

}  // namespace grocer
