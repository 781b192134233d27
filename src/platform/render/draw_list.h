// DrawList: one frame's worth of what to draw, grouped so the GPU sees few calls: every visible
// copy of one mesh becomes one instanced batch (a full store of crates, shelves and products is a
// few dozen batches), see-through things come after, farthest first, then the blob shadows and
// particle sprites. Built on the CPU from the visible renderers; the GL side only uploads it.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace grocer {

class MeshRenderer;

struct ViewInfo {
  glm::vec3 position{0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  // With `cull`, copies wholly outside this world-to-clip projection are left out.
  bool cull = false;
  glm::mat4 viewProj{1};
};

// What the shaders read per copy: model matrix, colour (sRGB, alpha) and x = emission.
struct InstanceData {
  glm::mat4 model{1};
  glm::vec4 color{1};
  glm::vec4 params{0};
};

struct DrawBatch {
  uint32_t meshId = 0;
  uint32_t first = 0;   ///< into DrawList::instances
  uint32_t count = 0;
  bool transparent = false;
};

struct DrawList {
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> batches;          ///< solid batches first, then see-through ones back to front
  std::vector<InstanceData> shadows;       ///< flat quads on the floor
  std::vector<InstanceData> sprites;       ///< camera-facing particle quads
  int culled = 0;                          ///< copies left out as out of view
  void Clear();
  size_t SolidBatchCount() const;
};

// Fills `out` from the given renderers (normally MeshRenderer::AllVisible()) and the playing
// particle systems.
void BuildDrawList(const std::vector<MeshRenderer*>& renderers, const ViewInfo& view, DrawList& out);

}  // namespace grocer
