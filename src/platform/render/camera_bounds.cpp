#include "platform/render/camera_bounds.h"

#include "platform/component_type.h"

namespace grocer {

GROCER_COMPONENT(CameraBounds, t) {
  t.Field("camera", &CameraBounds::camera);
  t.Field("min", &CameraBounds::min);
  t.Field("max", &CameraBounds::max);
}

// Enabling comes before the scene's references are filled in on the first load: Start applies
// the bounds then.
void CameraBounds::OnEnable() { Apply(); }
void CameraBounds::Start() { Apply(); }

void CameraBounds::Apply() {
  if (camera) camera->SetBounds(min, max);
}

// Another floor may already have taken the camera over.
void CameraBounds::OnDisable() {
  if (camera && camera->boundsMin == min && camera->boundsMax == max) camera->SetBounds({0, 0}, {0, 0});
}

}  // namespace grocer
