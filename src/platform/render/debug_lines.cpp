#include "platform/render/debug_lines.h"

namespace grocer {

namespace {
struct State {
  bool enabled = false;
  std::vector<DebugLines::Vertex> vertices;
  std::vector<std::pair<int, std::function<void()>>> sources;
  int nextHandle = 1;
};
State& S() {
  static State s;
  return s;
}
// A run that never renders must not pile lines up for ever.
constexpr size_t kMaxVertices = 2'000'000;
}  // namespace

void DebugLines::SetEnabled(bool enabled) {
  S().enabled = enabled;
  if (!enabled) S().vertices.clear();
}

bool DebugLines::enabled() { return S().enabled; }

void DebugLines::Add(const glm::vec3& a, const glm::vec3& b, Color color) {
  State& s = S();
  if (!s.enabled || s.vertices.size() >= kMaxVertices) return;
  s.vertices.push_back({a, color.ToVec4()});
  s.vertices.push_back({b, color.ToVec4()});
}

void DebugLines::AddPairs(const std::vector<glm::vec3>& points, Color color) {
  for (size_t i = 0; i + 1 < points.size(); i += 2) Add(points[i], points[i + 1], color);
}

int DebugLines::AddSource(std::function<void()> source) {
  int handle = S().nextHandle++;
  S().sources.emplace_back(handle, std::move(source));
  return handle;
}

void DebugLines::RemoveSource(int handle) {
  std::erase_if(S().sources, [handle](const auto& s) { return s.first == handle; });
}

const std::vector<DebugLines::Vertex>& DebugLines::Gather() {
  State& s = S();
  if (s.enabled)
    for (auto& [handle, source] : std::vector(s.sources)) source();
  return s.vertices;
}

void DebugLines::Clear() { S().vertices.clear(); }

}  // namespace grocer
