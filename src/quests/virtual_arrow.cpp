/*
 * Keeps a pointer above the player, turns it smoothly towards a target and sets its opacity from
 * the distance left. Opening sets the target and full opacity, each Update then moves, turns and
 * fades the pointer, and closing clears the target, which makes Update return at once. The opacity
 * has no field of its own: it lives in the alpha of a child's material.
 */
#include "quests/virtual_arrow.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace grocer {

float ArrowOpacity(float distance, float current) {
  if (distance >= 3) return current;
  return std::clamp((distance - 1) * 0.5f, 0.0f, 1.0f);
}

glm::quat FlatLookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
  glm::vec3 dir = to - from;
  dir.y = 0;
  // Normalizing a near-zero vector would give an unusable direction; the limit is on the squared
  // length, so it means about 0.00001 units.
  if (glm::dot(dir, dir) < 1e-10f) return fallback;
  return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
}

Material* VirtualArrow::Mat() const {
  // Only direct children are searched, and the first one with a mesh renderer supplies the
  // material that fades.
  for (Transform* child : transform().children())
    if (auto* renderer = child->gameObject().GetComponent<MeshRenderer>()) return &renderer->material();
  return nullptr;
}

float VirtualArrow::Opacity() const {
  Material* mat = Mat();
  return mat ? mat->color().a : 0;
}

void VirtualArrow::SetOpacity(float alpha) {
  Material* mat = Mat();
  if (!mat) return;
  Color c = mat->color();
  c.a = alpha;
  mat->SetColor(c);
}

void VirtualArrow::Start() {
  if (!target) SetOpacity(0);  // nothing to point at yet
}

void VirtualArrow::OpenArrow(Transform* targetTransform) {
  target = targetTransform;
  SetOpacity(1);
}

void VirtualArrow::OpenArrowAt(const std::string& targetPath) {
  GameObject* goal = gameObject().scene().Find(targetPath);
  if (!goal) {
    Log::Warning("VirtualArrow: no object '" + targetPath + "' to point at");
    return;
  }
  OpenArrow(&goal->transform());
}

void VirtualArrow::CloseArrow() {
  target = nullptr;
  SetOpacity(0);
}

void VirtualArrow::Update() {
  if (!target) return;
  if (player) transform().SetPosition(player->position() + glm::vec3(0, kHeight, 0));
  const glm::vec3 here = transform().position();
  const glm::quat wanted = FlatLookRotation(here, target->position(), transform().rotation());
  // At speed 5 a 0.02 s frame turns a tenth of the remaining angle; a 0.5 s frame would give 2.5,
  // and the clamp stops it at the target instead of overshooting.
  const float t = std::clamp(smoothSpeed * Time::deltaTime, 0.0f, 1.0f);
  transform().SetRotation(glm::slerp(transform().rotation(), wanted, t));
  const float distance = glm::distance(here, target->position());
  if (distance < 3) SetOpacity(ArrowOpacity(distance, Opacity()));
}

void VirtualArrow::Describe(nlohmann::json& out) const {
  out["arrow"] = {{"target", target ? target->Path() : ""}, {"opacity", Opacity()}};
}

}  // namespace grocer

using grocer::VirtualArrow;
GROCER_COMPONENT(VirtualArrow, t) {
  t.Field("player", &VirtualArrow::player);
  t.Field("target", &VirtualArrow::target);
  t.Field("smoothSpeed", &VirtualArrow::smoothSpeed);
  // Scene actions reach the overload that takes a path under the plain name OpenArrow.
  t.Method("OpenArrow", &VirtualArrow::OpenArrowAt);
  t.Method("CloseArrow", &VirtualArrow::CloseArrow);
}
