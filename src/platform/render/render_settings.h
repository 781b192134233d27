// RenderSettings: the store's light and air: a warm key light from above, a sky/floor ambient
// that keeps shadowed sides pastel instead of grey, distance fog, and the height and strength of
// the soft blob shadows. Put one in a scene to change the look; without one the defaults apply.
#pragma once

#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/component.h"

namespace grocer {

struct LightingValues {
  glm::vec3 lightEulerAngles{55, 35, 0};  ///< degrees: the key light's rotation (it shines along its forward)
  Color lightColor{1.0f, 0.93f, 0.82f, 1};
  float lightIntensity = 0.85f;
  Color skyColor{0.80f, 0.86f, 0.95f, 1};     ///< ambient from above
  Color groundColor{0.72f, 0.64f, 0.60f, 1};  ///< ambient from below
  float ambientIntensity = 0.62f;
  bool fog = true;
  Color fogColor{0, 0, 0, 0};   ///< alpha 0: the camera's background colour
  float fogStart = 22;          ///< world units from the camera
  float fogEnd = 70;            ///< world units; fog is fullest here
  float fogDensity = 0.65f;     ///< 0..1: how much of the fog colour the farthest things take
  float shadowHeight = 0.02f;   ///< world units: the floor height blob shadows lie on
  float shadowStrength = 0.4f;  ///< 0..1: darkness at a blob's centre
};

// Scene fields are the LightingValues' names: {"type": "RenderSettings", "fogEnd": 60}.
class RenderSettings : public Component, public LightingValues {
 public:
  // The enabled settings in the scene, or the defaults.
  static const LightingValues& Current();

  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;
};

}  // namespace grocer
