// Transform: where a scene object stands. Local position, rotation and scale relative to the
// parent, an ordered list of children, and world values derived (and cached) from the chain.
// A change only marks the subtree below as stale; world values and versions are worked out
// again when they are next read, so a walker moving every frame costs its subtree one mark.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/object.h"

namespace grocer {

class GameObject;

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}

  GameObject& gameObject() const { return gameObject_; }

  // Local values (relative to the parent).
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;  ///< degrees
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  // Both at once: the subtree below is stamped as moved once instead of twice.
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;  ///< degrees
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  // The same as SetPosition then SetRotation, with one stamp of the subtree.
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  const glm::mat4& localToWorldMatrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world position and rotation when `worldPositionStays` is true.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  Transform* Find(const std::string& relativePath) const;  ///< "a/b/c" below this transform
  bool IsChildOf(const Transform& ancestor) const;         ///< true for itself too
  Transform* root();
  std::string Path() const;  ///< "Root/Child/Grandchild"

  // Changes whenever this transform or any ancestor changed since the last read (and only
  // then); lets caches (renderers, physics, navigation) skip objects that did not move.
  uint64_t Version() const { return (stale_ & kVersionStale) ? RefreshVersion() : version_; }
  // The newest version handed out to any transform: unchanged means nothing moved anywhere.
  static uint64_t LatestVersion();

 private:
  friend class Scene;
  friend class PhysicsWorld;
  friend class GameObject;
  // What a change here or above leaves to be worked out again, one bit per cached value. A bit
  // set on a transform is set on every transform below it too, so marking stops at a child
  // already marked, and a read fills in the parents' values before its own.
  enum StaleValue : uint8_t {
    kWorldMatrixStale = 1,
    kWorldRotationStale = 2,
    kLossyScaleStale = 4,
    kVersionStale = 8,
    kAllStale = 15,
  };
  void Invalidate();
  void MarkSubtreeStale();
  uint64_t RefreshVersion() const;
  void DetachFromParent();  // no lifecycle: only for freeing
  void SetDepth(int depth);  // this transform's and, one more each level down, its subtree's

  GameObject& gameObject_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  Transform* parent_ = nullptr;
  int depth_ = 0;  // parents above this transform
  std::vector<Transform*> children_;

  mutable glm::mat4 world_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 lossyScale_{1};
  uint64_t stamp_ = 1;             // the version handed out at this transform's own last change
  mutable uint64_t version_ = 1;   // the newest stamp here or above, as of the last read
  mutable uint8_t stale_ = kAllStale;
  // Colliders of its object listed in the physics world: they are told when the transform (or
  // one above it) moves, the first time after each read of its version.
  uint16_t listedColliders_ = 0;
};

}  // namespace grocer
