// SceneRenderer: draws the store with OpenGL 3.3 into whatever framebuffer is bound: the lit,
// fogged 3D pass through the main camera (instanced mesh batches, blob shadows, see-through
// things, particles, debug lines), then every UI overlay. The window calls it each frame; a
// screenshot calls it into an offscreen framebuffer.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_stats.h"
#include "platform/render/world_resolution.h"
#include "platform/render/world_target.h"

namespace grocer {

class Camera;
class MaskDecal;
class PaintableMask;

class SceneRenderer {
 public:
  static SceneRenderer& Instance();

  // 3D pass and overlays, into the bound framebuffer of `width` x `height` pixels, every pixel
  // drawn (screenshots). Needs a current GL context.
  void RenderFrame(int width, int height);
  // The same into the window's own framebuffer, the world at no more than the pixel budget.
  void RenderWindowFrame(int width, int height);
  // Only the 3D pass (clear, scene, debug lines); `aspect` is the screen's, 0 = width / height.
  void RenderScene(int width, int height, float aspect = 0);

  // Draws the world of the window's frames at no more than about `pixels` pixels, stretched to
  // the frame; the overlays keep the frame's resolution. 0 (the default) draws the world at the
  // frame's size, as screenshots always do (their framebuffer may be multisampled, which nothing
  // can be stretched into).
  void SetWorldPixelBudget(int64_t pixels) { worldPixelBudget_ = pixels; }
  // Draws the copies of the store's meshes as one plain mesh in world space instead of instanced
  // batches: the same picture, for a browser without a GPU (SwiftShader), which draws each copy of
  // an instanced draw as a draw of its own, at some 25 microseconds apiece (a store's two hundred
  // copies cost more than its pixels). The lit shader then sees an identity model matrix; the
  // order of the copies (see-through ones back to front) is the order of the triangles.
  void SetFlattenCopies(bool on) { flattenCopies_ = on; }
  // The size the world was drawn at in the last frame.
  PixelSize lastWorldSize() const { return worldSize_; }

  const RenderStats& lastStats() const { return stats_; }
  const DrawList& lastDrawList() const { return drawList_; }

  // Frees every GPU object (the context is about to go). They are made again on next use.
  void ReleaseGpu();

 private:
  void RenderFrameTo(int width, int height, bool window);
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  bool EnsureGpu();
  GpuMesh& Mesh(uint32_t meshId);
  void BindInstances(const GpuMesh& mesh, size_t firstInstance);
  void DrawInstanced(const GpuMesh& mesh, size_t firstInstance, size_t count);
  // The mesh batches [begin, end) of the draw list, in order.
  void DrawMeshBatches(size_t begin, size_t end);
  void DrawFlattened(size_t begin, size_t end);
  void DrawLines(const glm::mat4& viewProj);
  std::vector<InstanceData> DecalInstances();
  unsigned DecalTexture(MaskDecal& decal);
  void DrawDecals(const glm::mat4& viewProj, size_t firstInstance);

  struct GpuDecal {
    unsigned id = 0;
    const PaintableMask* mask = nullptr;
    int resolution = 0;
    bool seen = false;
  };

  bool ready_ = false;
  unsigned decalProgram_ = 0;
  std::unordered_map<const MaskDecal*, GpuDecal> decalTextures_;
  std::vector<MaskDecal*> decalOrder_;  // this frame's decals, in instance order
  unsigned litProgram_ = 0, spriteProgram_ = 0, lineProgram_ = 0;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;  // instances
  unsigned lineVao_ = 0, lineVbo_ = 0;
  // The copies of mesh batches drawn as one plain mesh in world space (see DrawMeshBatches).
  struct FlatVertex {
    glm::vec3 position, normal;
    glm::vec4 color, params;
  };
  std::vector<FlatVertex> flatVertices_;
  std::vector<uint32_t> flatIndices_;
  unsigned flatVao_ = 0, flatVbo_ = 0, flatEbo_ = 0;
  uint32_t quadMesh_ = 0;
  std::unordered_map<uint32_t, GpuMesh> meshes_;
  DrawList drawList_;
  RenderStats stats_;
  int64_t worldPixelBudget_ = 0;
  bool flattenCopies_ = false;
  PixelSize worldSize_;
  WorldTarget worldTarget_;
};

}  // namespace grocer
