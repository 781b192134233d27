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

uint64_t lastColliderShapeStamp = 0;

// The same as `a != b`, without a branch per field: asked for every collider every frame, and
// the fields nearly always match. SSE's "not equal" is C++'s `!=` for floats, not-a-number
// included (unordered counts as not equal), and 0 equals -0 in both.
bool ParamsDiffer(const std::array<float, 8>& a, const std::array<float, 8>& b) {
#if defined(__SSE2__)
  __m128 low = _mm_cmpneq_ps(_mm_loadu_ps(a.data()), _mm_loadu_ps(b.data()));
  __m128 high = _mm_cmpneq_ps(_mm_loadu_ps(a.data() + 4), _mm_loadu_ps(b.data() + 4));
  return _mm_movemask_ps(_mm_or_ps(low, high)) != 0;
#else
  return (a[0] != b[0]) | (a[1] != b[1]) | (a[2] != b[2]) | (a[3] != b[3]) | (a[4] != b[4]) | (a[5] != b[5]) |
         (a[6] != b[6]) | (a[7] != b[7]);
#endif
}

}  // namespace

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

void Collider::OnEnable() { PhysicsWorld::Instance().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Instance().Remove(*this); }
void Collider::OnDestroy() { PhysicsWorld::Instance().Forget(*this); }

Collider::Params BoxCollider::ShapeParams() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

Shape BoxCollider::BuildShape() const {
  const Transform& t = transform();
  return Shape::Box(t.TransformPoint(center), t.rotation(), size * glm::abs(t.lossyScale()) * 0.5f);
}

Collider::Params SphereCollider::ShapeParams() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

Shape SphereCollider::BuildShape() const {
  const Transform& t = transform();
  glm::vec3 s = t.lossyScale();
  return Shape::Sphere(t.TransformPoint(center), radius * std::max(MaxAbs(s.x, s.y), std::abs(s.z)));
}

Collider::Params CapsuleCollider::ShapeParams() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

Shape CapsuleCollider::BuildShape() const {
  const Transform& t = transform();
  glm::vec3 s = glm::abs(t.lossyScale());
  int axis = std::clamp(direction, 0, 2);
  float r = radius * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float half = std::max(height * s[axis] * 0.5f - r, 0.0f);
  glm::vec3 along(0);
  along[axis] = 1;
  glm::vec3 c = t.TransformPoint(center);
  glm::vec3 d = t.rotation() * along * half;
  return Shape::Capsule(c - d, c + d, r);
}

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(Collider, t) {
  t.Field("center", &Collider::center);
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("navigation", &Collider::navigation);
  t.Field("navigationArea", &Collider::navigationArea);
}
GROCER_COMPONENT(BoxCollider, t) {
  t.Inherit("Collider");
  t.Field("size", &BoxCollider::size);
}
GROCER_COMPONENT(SphereCollider, t) {
  t.Inherit("Collider");
  t.Field("radius", &SphereCollider::radius);
}
GROCER_COMPONENT(CapsuleCollider, t) {
  t.Inherit("Collider");
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}
