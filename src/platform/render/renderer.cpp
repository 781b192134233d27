/*
 * Registers the renderer components' fields, keeps the list of enabled mesh renderers and gives
 * each one its mesh id and matrix. The scene renderer reads that list each frame.
 */
#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/component_type.h"
#include "platform/transform.h"

namespace grocer {

// The material is protected; Renderer befriends this struct so that the registration below can
// name the member.
struct FieldAccess {
  static constexpr auto material = &Renderer::material_;
};

GROCER_COMPONENT(Renderer, t) {
  t.Field("castShadow", &Renderer::castShadow);
  t.Field("shadowSize", &Renderer::shadowSize);
  t.Field("material", FieldAccess::material);
}

GROCER_COMPONENT(MeshRenderer, t) {
  t.Inherit("Renderer");
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("size", &MeshRenderer::size);
  t.Field("center", &MeshRenderer::center);
  t.Field("radius", &MeshRenderer::radius);
  t.Field("segments", &MeshRenderer::segments);
}

glm::mat4 Renderer::WorldShapeMatrix() const { return transform().localToWorldMatrix() * LocalShapeMatrix(); }

namespace {
std::vector<MeshRenderer*>& VisibleRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
bool SameShape(const MeshShape& a, const MeshShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.segments == b.segments;
}
}  // namespace

uint32_t MeshRenderer::MeshId() const {
  MeshShape now = shape();
  // The id must be tested too: a default renderer's shape equals the default cachedShape_ before
  // any mesh was looked up.
  if (cachedId_ == UINT32_MAX || !SameShape(now, cachedShape_)) {
    GetMesh(now, &cachedId_);
    cachedShape_ = now;
  }
  return cachedId_;
}

glm::mat4 MeshRenderer::LocalShapeMatrix() const {
  // Scales first and moves second, so the centre is not multiplied by the size.
  return glm::scale(glm::translate(glm::mat4(1), center), shape().RenderScale());
}

const std::vector<MeshRenderer*>& MeshRenderer::AllVisible() { return VisibleRenderers(); }
void MeshRenderer::OnEnable() { VisibleRenderers().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(VisibleRenderers(), this); }
MeshRenderer::~MeshRenderer() { std::erase(VisibleRenderers(), this); }

}  // namespace grocer
