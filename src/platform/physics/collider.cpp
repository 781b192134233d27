#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/physics_world.h"

namespace grocer {

namespace {

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Raised before use, so the first stamp is 1 and 0 stays free to mean not built.
uint64_t lastColliderShapeStamp = 0;

// The same as `a != b`, without a branch per field: asked for every collider every frame, and
// the fields nearly always match. SSE's "not equal" is C++'s `!=` for floats, not-a-number
// included (unordered counts as not equal), and 0 equals -0 in both.
bool ParamsDiffer(const std::array<float, 8>& a, const std::array<float, 8>& b) {
#if defined(__SSE2__)
  // Unaligned loads, because the array promises only the alignment of a float.
  __m128 low = _mm_cmpneq_ps(_mm_loadu_ps(a.data()), _mm_loadu_ps(b.data()));
  __m128 high = _mm_cmpneq_ps(_mm_loadu_ps(a.data() + 4), _mm_loadu_ps(b.data() + 4));
  return _mm_movemask_ps(_mm_or_ps(low, high)) != 0;
#else
  return (a[0] != b[0]) | (a[1] != b[1]) | (a[2] != b[2]) | (a[3] != b[3]) | (a[4] != b[4]) | (a[5] != b[5]) |
         (a[6] != b[6]) | (a[7] != b[7]);
#endif
}

}  // namespace

// The reference is to the cached member, so a later rebuild changes what it shows. A not-a-number
// field never equals itself and forces a rebuild on every call.
const Shape& Collider::worldShape() const {
  uint64_t version = transform().Version();
  Params params = ShapeParams();
  if (version != shapeVersion_ || ParamsDiffer(params, shapeParams_)) {
    shape_ = BuildShape();
    shapeVersion_ = version;
    shapeParams_ = params;
    shapeStamp_ = ++lastColliderShapeStamp;
  }
  return shape_;
}

void Collider::Changed() {
  if (worldIndex_ >= 0) PhysicsWorld::Instance().Touched(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  Changed();
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  Changed();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  Changed();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  Changed();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  Changed();
}

void Collider::OnEnable() { PhysicsWorld::Instance().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Instance().Remove(*this); }
// Outside a physics step this also ends the collider's contacts at once, while those of a disabled
// one wait for the next step.
void Collider::OnDestroy() { PhysicsWorld::Instance().Forget(*this); }

Collider::Params BoxCollider::ShapeParams() const {
  const glm::vec3& c = center();
  return {c.x, c.y, c.z, size_.x, size_.y, size_.z, 0, 0};
}

Shape BoxCollider::BuildShape() const {
  const Transform& t = transform();
  return Shape::Box(t.TransformPoint(center()), t.rotation(), size_ * glm::abs(t.lossyScale()) * 0.5f);
}

Collider::Params SphereCollider::ShapeParams() const {
  const glm::vec3& c = center();
  return {c.x, c.y, c.z, radius_, 0, 0, 0, 0};
}

Shape SphereCollider::BuildShape() const {
  const Transform& t = transform();
  glm::vec3 s = t.lossyScale();
  return Shape::Sphere(t.TransformPoint(center()), radius_ * std::max(MaxAbs(s.x, s.y), std::abs(s.z)));
}

Collider::Params CapsuleCollider::ShapeParams() const {
  const glm::vec3& c = center();
  return {c.x, c.y, c.z, radius_, height_, static_cast<float>(direction_), 0, 0};
}

Shape CapsuleCollider::BuildShape() const {
  const Transform& t = transform();
  glm::vec3 s = glm::abs(t.lossyScale());
  int axis = std::clamp(direction_, 0, 2);
  float r = radius_ * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float half = std::max(height_ * s[axis] * 0.5f - r, 0.0f);
  glm::vec3 along(0);
  along[axis] = 1;
  glm::vec3 c = t.TransformPoint(center());
  glm::vec3 d = t.rotation() * along * half;
  return Shape::Capsule(c - d, c + d, r);
}

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(Collider, t) {
  t.Field("center", &Collider::center, &Collider::SetCenter);
  t.Field("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
  t.Field("navigation", &Collider::navigation);
  t.Field("navigationArea", &Collider::navigationArea);
}
GROCER_COMPONENT(BoxCollider, t) {
  t.Inherit("Collider");
  t.Field("size", &BoxCollider::size, &BoxCollider::SetSize);
}
GROCER_COMPONENT(SphereCollider, t) {
  t.Inherit("Collider");
  t.Field("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}
GROCER_COMPONENT(CapsuleCollider, t) {
  t.Inherit("Collider");
  t.Field("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
  t.Field("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
  t.Field("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}
