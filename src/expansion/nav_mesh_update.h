// NavMeshUpdate: marks a stage's navigation surface as one that is baked while the game runs,
// from the store as it stands when the stage first becomes current, instead of being stored
// baked. The stage control asks for the bake in the frame it switches to the stage, so the new
// walkable area is in use at once; the start handler covers a surface shown by anything else.
#pragma once

#include "platform/component.h"

namespace grocer {

class NavMeshSurface;

class NavMeshUpdate : public Component {
 public:
  // Bakes the surface on this object unless it already has a mesh; false when there is no
  // surface or nothing walkable to bake (the surface logs why).
  bool Bake();
  NavMeshSurface* surface() const;

  void Start() override;
};

}  // namespace grocer
