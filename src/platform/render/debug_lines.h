// DebugLines: the developer view's wireframe (navigation mesh, colliders, agent paths) drawn over
// the store. Sources push their lines each rendered frame while the view is on; lines added with
// Add are drawn once, in the next rendered frame.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"

namespace grocer {

class DebugLines {
 public:
  static void SetEnabled(bool enabled);
  static bool enabled();

  // One segment for the next rendered frame (ignored while the view is off).
  static void Add(const glm::vec3& a, const glm::vec3& b, Color color);
  // Pairs of points: [a0, b0, a1, b1, ...].
  static void AddPairs(const std::vector<glm::vec3>& points, Color color);
  // Called before every rendered frame while the view is on; it calls Add for its geometry.
  // Returns a handle for RemoveSource.
  static int AddSource(std::function<void()> source);
  static void RemoveSource(int handle);

  struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  // The renderer's side: runs the sources and hands over this frame's vertices.
  static const std::vector<Vertex>& Gather();
  static void Clear();
};

}  // namespace grocer
