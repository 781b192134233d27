/*
 * Exposes the lighting values as scene fields and decides which set is in force. Enabled settings
 * stack up in a shared list, and Current answers with the one enabled last.
 */
#include "platform/render/render_settings.h"

#include <vector>

#include "platform/component_type.h"

namespace grocer {

GROCER_COMPONENT(RenderSettings, t) {
  t.Field("lightEulerAngles", &LightingValues::lightEulerAngles);
  t.Field("lightColor", &LightingValues::lightColor);
  t.Field("lightIntensity", &LightingValues::lightIntensity);
  t.Field("skyColor", &LightingValues::skyColor);
  t.Field("groundColor", &LightingValues::groundColor);
  t.Field("ambientIntensity", &LightingValues::ambientIntensity);
  t.Field("fog", &LightingValues::fog);
  t.Field("fogColor", &LightingValues::fogColor);
  t.Field("fogStart", &LightingValues::fogStart);
  t.Field("fogEnd", &LightingValues::fogEnd);
  t.Field("fogDensity", &LightingValues::fogDensity);
  t.Field("shadowHeight", &LightingValues::shadowHeight);
  t.Field("shadowStrength", &LightingValues::shadowStrength);
}

namespace {
std::vector<RenderSettings*>& EnabledSettings() {
  static std::vector<RenderSettings*> list;
  return list;
}
}  // namespace

// Disabling the latest settings brings back the ones enabled before it. The reference may point
// into a component, so ask again each frame instead of keeping it.
const LightingValues& RenderSettings::Current() {
  static const LightingValues defaults;
  return EnabledSettings().empty() ? defaults : *EnabledSettings().back();
}

void RenderSettings::OnEnable() { EnabledSettings().push_back(this); }
void RenderSettings::OnDisable() { std::erase(EnabledSettings(), this); }
// Keeps Current from returning a destroyed component if it is still listed.
RenderSettings::~RenderSettings() { std::erase(EnabledSettings(), this); }

}  // namespace grocer
