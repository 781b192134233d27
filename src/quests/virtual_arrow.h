// VirtualArrow: the 3D pointer that rides on the player and turns towards the current goal,
// fading out as the player arrives. Scene actions point it (OpenArrow) when a quest begins.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "core/singleton.h"
#include "platform/ref.h"

namespace grocer {

class Material;
class Transform;

// The pointer's opacity at `distance` world units from its target: faded from 1 at 3 units to 0
// at 1 unit; from 3 units on it keeps `current`.
float ArrowOpacity(float distance, float current);
// The rotation that looks from `from` towards `to` in the horizontal plane; `fallback` when the
// target is straight above or below.
glm::quat FlatLookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback);

class VirtualArrow : public Singleton<VirtualArrow> {
 public:
  static constexpr float kHeight = 0.8f;  ///< world units above the player

  Ref<Transform> player;   ///< what the pointer rides on
  Ref<Transform> target;   ///< what it points at; none: it stays where it is
  float smoothSpeed = 5;   ///< turning rate, per second

  void OpenArrow(Transform* targetTransform);
  // Scene actions name the goal by its object path; an unknown path is logged and ignored.
  void OpenArrowAt(const std::string& targetPath);
  void CloseArrow();

  void Start() override;
  void Update() override;
  void Describe(nlohmann::json& out) const override;  ///< "arrow": target path, opacity

 private:
  Material* Mat() const;
  float Opacity() const;
  void SetOpacity(float alpha);
};

}  // namespace grocer
