/*
 * Collects coloured line segments in one process-wide list that callbacks refill. Gather runs the
 * callbacks and returns the list by reference without emptying it, so whoever draws it must call
 * Clear afterwards or the lines build up from frame to frame. Turning the view off drops pending
 * lines but keeps the sources.
 */
#include "platform/render/debug_lines.h"

namespace grocer {

namespace {
struct DebugLinesState {
  bool enabled = false;
  std::vector<DebugLines::Vertex> vertices;
  std::vector<std::pair<int, std::function<void()>>> sources;
  int nextHandle = 1;
};
DebugLinesState& TheDebugLines() {
  static DebugLinesState s;
  return s;
}
// A run that never renders must not pile lines up for ever.
constexpr size_t kMaxVertices = 2'000'000;
}  // namespace

void DebugLines::SetEnabled(bool enabled) {
  TheDebugLines().enabled = enabled;
  if (!enabled) TheDebugLines().vertices.clear();
}

bool DebugLines::enabled() { return TheDebugLines().enabled; }

void DebugLines::Add(const glm::vec3& a, const glm::vec3& b, Color color) {
  DebugLinesState& s = TheDebugLines();
  // Vertices go in two at a time and the limit is even, so a full list never ends in half a
  // segment.
  if (!s.enabled || s.vertices.size() >= kMaxVertices) return;
  s.vertices.push_back({a, color.ToVec4()});
  s.vertices.push_back({b, color.ToVec4()});
}

void DebugLines::AddPairs(const std::vector<glm::vec3>& points, Color color) {
  // A last point without a partner is ignored, and an empty list adds nothing.
  for (size_t i = 0; i + 1 < points.size(); i += 2) Add(points[i], points[i + 1], color);
}

int DebugLines::AddSource(std::function<void()> source) {
  int handle = TheDebugLines().nextHandle++;
  TheDebugLines().sources.emplace_back(handle, std::move(source));
  return handle;
}

void DebugLines::RemoveSource(int handle) {
  std::erase_if(TheDebugLines().sources, [handle](const auto& s) { return s.first == handle; });
}

const std::vector<DebugLines::Vertex>& DebugLines::Gather() {
  DebugLinesState& s = TheDebugLines();
  // The sources are copied first, so one may add or remove sources while it runs; such a change
  // counts from the next call.
  if (s.enabled)
    for (auto& [handle, source] : std::vector(s.sources)) source();
  return s.vertices;
}

void DebugLines::Clear() { TheDebugLines().vertices.clear(); }

}  // namespace grocer
