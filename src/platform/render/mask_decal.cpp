/*
 * Shapes a flat quad from the size of the mask on the same object, and lists the enabled decals
 * for drawing. LocalShapeMatrix takes its extent from LocalSize, so the drawn patch and the
 * reported size agree.
 */
#include "platform/render/mask_decal.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/paint/paintable_mask.h"

namespace grocer {

namespace {
std::vector<MaskDecal*>& VisibleDecals() {
  static std::vector<MaskDecal*> list;
  return list;
}
}  // namespace

// Looked up on each call, so a mask added or removed later counts at once.
PaintableMask* MaskDecal::Mask() const { return gameObject().GetComponent<PaintableMask>(); }

glm::vec3 MaskDecal::LocalSize() const {
  const PaintableMask* mask = Mask();
  const glm::vec2 across = mask ? mask->size : glm::vec2(1);
  return {across.x, 0, across.y};
}

// The unit quad stands in the XY plane; laid down it covers the mask's patch.
glm::mat4 MaskDecal::LocalShapeMatrix() const {
  const glm::vec3 across = LocalSize();
  // With a 2 by 3 mask, the quad's corner (0.5, 0.5, 0) is scaled to (1, 1.5, 0), laid down to (1,
  // 0, 1.5) and raised by lift.
  return glm::translate(glm::mat4(1), glm::vec3(0, lift, 0)) *
         glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0)) *
         glm::scale(glm::mat4(1), glm::vec3(across.x, across.z, 1));
}

const std::vector<MaskDecal*>& MaskDecal::AllVisible() { return VisibleDecals(); }
void MaskDecal::OnEnable() { VisibleDecals().push_back(this); }
void MaskDecal::OnDisable() { std::erase(VisibleDecals(), this); }
// Covers a decal destroyed while still listed; erasing an absent one does nothing.
MaskDecal::~MaskDecal() { std::erase(VisibleDecals(), this); }

}  // namespace grocer

using grocer::MaskDecal;
GROCER_COMPONENT(MaskDecal, t) {
  t.Inherit("Renderer");
  t.Field("lift", &MaskDecal::lift);
}
