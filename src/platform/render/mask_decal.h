// MaskDecal: a stain drawn flat on the floor whose look follows the object's paintable mask: the
// material's colour and alpha where the mask is unpainted, nothing where it is painted, with a
// soft round edge. Dirt spots are drawn this way, so the mop's strokes show as clean streaks.
#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace grocer {

class PaintableMask;

class MaskDecal : public Renderer {
 public:
  float lift = 0.01f;  ///< world units above the object's origin, so the stain never fights the floor

  // The mask shaping the stain (the object's own PaintableMask); null draws a plain soft stain.
  PaintableMask* Mask() const;

  glm::mat4 LocalShapeMatrix() const override;
  glm::vec3 LocalSize() const override;

  static const std::vector<MaskDecal*>& AllVisible();

  void OnEnable() override;
  void OnDisable() override;
  ~MaskDecal() override;
};

}  // namespace grocer
