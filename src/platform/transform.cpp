#include "platform/transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/game_object.h"
#include "platform/matrix_product.h"
#include "platform/physics/physics_world.h"

namespace grocer {

namespace {
uint64_t versionCounter = 1;
}

uint64_t Transform::LatestVersion() { return versionCounter; }

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Invalidate();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (stale_ & kWorldMatrixStale) {
    glm::mat4 turned = MatrixProduct(glm::translate(glm::mat4(1), localPosition_), glm::mat4_cast(localRotation_));
    glm::mat4 local = MatrixProduct(turned, glm::scale(glm::mat4(1), localScale_));
    world_ = parent_ ? MatrixProduct(parent_->localToWorldMatrix(), local) : local;
    stale_ &= ~kWorldMatrixStale;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  // Kept from the last read: the same product of the same values as computing it each time.
  if (stale_ & kWorldRotationStale) {
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    stale_ &= ~kWorldRotationStale;
  }
  return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

glm::vec3 Transform::lossyScale() const {
  if (stale_ & kLossyScaleStale) {
    lossyScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    stale_ &= ~kLossyScaleStale;
  }
  return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // Neither local value depends on the other, so one stamp gives what two setters would.
  SetLocalPositionAndRotation(parent_ ? parent_->InverseTransformPoint(p) : p,
                              parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 dir = worldPoint - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
  SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!newParent || !newParent->IsChildOf(*this));
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  SetDepth(parent_ ? parent_->depth_ + 1 : 0);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
  } else {
    Invalidate();
  }
  gameObject_.OnParentChanged();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  // A transform is among its parent's children once; children are freed last first, so looking
  // from the back finds it at once and the erase shifts nothing.
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.rbegin(), siblings.rend(), this);
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  parent_ = nullptr;
  SetDepth(0);
}

void Transform::SetDepth(int depth) {
  depth_ = depth;
  for (Transform* child : children_) child->SetDepth(depth + 1);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject_.RootIndex();
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& relativePath) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= relativePath.size()) {
    size_t slash = relativePath.find('/', start);
    std::string part = relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->gameObject().name == part) {
        next = child;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Only a transform higher up can be above this one: climb to its depth and compare once (the
  // physics step asks this of every pair of touching colliders, most of them in other objects).
  if (ancestor.depth_ > depth_) return false;
  const Transform* t = this;
  for (int up = depth_ - ancestor.depth_; up > 0; --up) t = t->parent_;
  return t == &ancestor;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

std::string Transform::Path() const {
  std::string path = gameObject_.name;
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name + "/" + path;
  return path;
}

void Transform::Invalidate() {
  stamp_ = ++versionCounter;
  MarkSubtreeStale();
}

void Transform::MarkSubtreeStale() {
  // A version already stale was not read since the last change, which told the colliders.
  if (listedColliders_ > 0 && !(stale_ & kVersionStale)) PhysicsWorld::Instance().Moved(*this);
  stale_ = kAllStale;
  // A child marked in full has its whole subtree marked already (nothing below it was read
  // since): the usual frame's walker marks its rig and goods once, not once per change.
  for (Transform* child : children_)
    if (child->stale_ != kAllStale) child->MarkSubtreeStale();
}

uint64_t Transform::RefreshVersion() const {
  // Stamps only grow, so the newest one on the chain is new exactly when something on the chain
  // changed since the last read: the same "moved or not" answer a stamp on every transform gave.
  version_ = parent_ ? std::max(stamp_, parent_->Version()) : stamp_;
  stale_ &= ~kVersionStale;
  return version_;
}

}  // namespace grocer
