// CameraBounds: the floor a virtual camera's view keeps over while this object is active. Each
// store stage's invisible walls carry one, so the camera that follows the player stops at the
// walls of the store as it stands (the current stage's walls are the only ones active).
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/render/virtual_camera.h"

namespace grocer {

class CameraBounds : public Component {
 public:
  Ref<VirtualCamera> camera;  ///< the camera kept over this floor
  glm::vec2 min{0}, max{0};   ///< world x in .x and z in .y of the floor's corners

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Apply();
};

}  // namespace grocer
