#include "platform/ui/joystick.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace grocer {

namespace {

struct JoystickList : EngineService {
  std::vector<Ref<Joystick>> sticks;
  void Reset() override { sticks.clear(); }
};

std::vector<Ref<Joystick>>& Joysticks() {
  static std::vector<Ref<Joystick>>& sticks = Engine::Services().Get<JoystickList>().sticks;
  return sticks;
}

}  // namespace

glm::vec2 Joystick::Value() const {
  if (!isActiveAndEnabled()) return {0, 0};
  if (Input::HasStickOverride()) return Input::StickOverride();
  return drag_;
}

bool Joystick::visible() const {
  return isActiveAndEnabled() && (dragging_ || Input::HasStickOverride());
}

glm::vec2 Joystick::knobCentre() const { return start_ + Value() * radius * pixelsPerUnit_; }

void Joystick::ResetStick() {
  dragging_ = false;
  drag_ = {0, 0};
  current_ = start_;
}

Joystick* Joystick::Main() {
  auto& reg = Joysticks();
  // Empty refs go first, because the loop below dereferences each entry.
  std::erase_if(reg, [](const Ref<Joystick>& j) { return !j; });
  for (auto& j : reg)
    if (j->main && j->isActiveAndEnabled()) return j.Get();
  return nullptr;
}

void Joystick::BeginDrag(glm::vec2 screen, float pixelsPerUnit) {
  dragging_ = true;
  start_ = current_ = screen;
  pixelsPerUnit_ = std::max(pixelsPerUnit, 1e-6f);
  drag_ = {0, 0};
}

void Joystick::Drag(glm::vec2 screen) {
  if (!dragging_) return;
  current_ = screen;
  // With radius 130 and 2 pixels per unit, 130 pixels of travel give 0.5. The floor on radius
  // prevents a division by zero.
  glm::vec2 v = (current_ - start_) / (std::max(radius, 1e-6f) * pixelsPerUnit_);
  float length = glm::length(v);
  // Past the ring the direction is kept and the length capped at 1.
  drag_ = length > 1 ? v / length : v;
}

void Joystick::EndDrag() { ResetStick(); }

void Joystick::SetRestCentre(glm::vec2 screen, float pixelsPerUnit) {
  // Layout must not move the centre under a finger, or the deflection would jump.
  if (dragging_) return;
  start_ = current_ = screen;
  pixelsPerUnit_ = std::max(pixelsPerUnit, 1e-6f);
}

void Joystick::OnEnable() {
  auto& reg = Joysticks();
  if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.emplace_back(this);
}

void Joystick::OnDisable() {
  ResetStick();
  std::erase_if(Joysticks(), [this](const Ref<Joystick>& j) { return !j || j.Get() == this; });
}

}  // namespace grocer

using grocer::Joystick;

GROCER_COMPONENT(Joystick, t) {
  t.Field("radius", &Joystick::radius);
  t.Field("knobRadius", &Joystick::knobRadius);
  t.Field("ringColor", &Joystick::ringColor);
  t.Field("knobColor", &Joystick::knobColor);
  t.Field("main", &Joystick::main);
  t.Field("restPosition", &Joystick::restPosition);
  t.Method("ResetStick", &Joystick::ResetStick);
}
