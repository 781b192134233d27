#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace grocer {

namespace {

bool Selected(const Collider& c, int layerMask, bool includeTriggers) {
  if (c.isTrigger() && !includeTriggers) return false;
  int layer = c.gameObject().layer;
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// Whether a ray can reach a box at all before `maxDistance` (slab test on the bounds).
bool RayReaches(const Aabb& box, const glm::vec3& o, const glm::vec3& d, float maxDistance) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    // The ray runs parallel to these two faces, so it must start between them; dividing by d[i]
    // would be meaningless.
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (box.min[i] - o[i]) * inv, t2 = (box.max[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // Keeps the stretch of ray inside all slabs so far. With x inside from 2 to 4 and y from 5 to
    // 6, tmin 5 exceeds tmax 4 and the box is missed.
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool includeTriggers) {
  float len = glm::length(direction);
  // A direction without length hits nothing. On any miss `hit` keeps what it held before.
  if (len < 1e-9f || maxDistance < 0) return false;
  glm::vec3 dir = direction / len;
  float limit = std::isinf(maxDistance) ? std::numeric_limits<float>::max() : maxDistance;
  bool found = false;
  uint32_t foundIndex = 0;
  PhysicsWorld& world = PhysicsWorld::Instance();
  const std::vector<Collider*>& colliders = world.colliders();
  auto visit = [&](uint32_t index) {
    Collider* c = colliders[index];
    float distance;
    glm::vec3 normal;
    // The cheap checks come first and the exact test last. The limit does not shrink after a hit,
    // so the final comparison alone picks the nearest.
    if (c->IsLive() && Selected(*c, layerMask, includeTriggers) && RayReaches(c->bounds(), origin, dir, limit) &&
        RayShape(c->worldShape(), origin, dir, limit, distance, normal) &&
        (!found || distance < hit.distance || (distance == hit.distance && index < foundIndex))) {
      found = true;
      foundIndex = index;
      hit.distance = distance;
      hit.normal = normal;
      hit.point = origin + dir * distance;
      hit.collider = c;
    }
    // Tells the grid walk how near the best hit is, or Infinity while there is none; the plain
    // loop ignores it.
    return found ? hit.distance : Infinity;
  };
  // Nearest cells first through the grid; on equal distances the collider listed first wins, as
  // it does walking the whole list.
  if (world.UsesQueryGrid()) {
    world.queryGrid().AlongRay(origin, dir, limit, visit);
  } else {
    for (uint32_t i = 0; i < colliders.size(); ++i) visit(i);
  }
  return found;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              bool includeTriggers) {
  std::vector<Collider*> out;
  Shape sphere = Shape::Sphere(center, radius);
  PhysicsWorld& world = PhysicsWorld::Instance();
  // Shared by all calls, so they must not run at the same time. CollidersNear empties it before
  // filling it.
  static std::vector<Collider*> near;  // kept between calls: a query allocates only its answer
  if (world.UsesQueryGrid()) world.CollidersNear(sphere.bounds, near);
  const std::vector<Collider*>& candidates = world.UsesQueryGrid() ? near : world.colliders();
  for (Collider* c : candidates)
    if (c->IsLive() && Selected(*c, layerMask, includeTriggers) && ShapesOverlap(sphere, c->worldShape()))
      out.push_back(c);
  return out;
}

}  // namespace grocer
