#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/time.h"

namespace grocer {

namespace {

constexpr int kResolveIterations = 6;
constexpr int kMaxSubsteps = 64;

struct Capsule {
  glm::vec3 offset;  // from the object's position to the capsule's middle
  float radius;
  float half;        // half the segment length
  glm::vec3 A(const glm::vec3& pos) const { return pos + offset - glm::vec3(0, half, 0); }
  glm::vec3 B(const glm::vec3& pos) const { return pos + offset + glm::vec3(0, half, 0); }
  float Feet(const glm::vec3& pos) const { return pos.y + offset.y - half - radius; }
};

}  // namespace

// The inherited default, Obstacle, would cut the character's own standing place out of a baked
// walkable area.
CharacterController::CharacterController() { navigation = NavigationRole::Ignore; }

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  Changed();
}

Collider::Params CharacterController::ShapeParams() const {
  const glm::vec3& c = center();
  return {c.x, c.y, c.z, radius_, height_, 0, 0, 0};
}

Shape CharacterController::BuildShape() const {
  const Transform& t = transform();
  glm::vec3 s = glm::abs(t.lossyScale());
  float r = radius_ * std::max(s.x, s.z);
  float half = std::max(height_ * s.y * 0.5f - r, 0.0f);
  glm::vec3 c = t.TransformPoint(center());
  return Shape::Capsule(c - glm::vec3(0, half, 0), c + glm::vec3(0, half, 0), r);
}

int CharacterController::Move(const glm::vec3& motion) {
  Transform& t = transform();
  const glm::vec3 start = t.position();
  const Shape& shape = worldShape();
  Capsule cap{shape.center - start, shape.radius, (shape.b.y - shape.a.y) * 0.5f};
  const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));

  // The solid colliders the move could touch.
  std::vector<const Collider*> solids;
  {
    Aabb reach = shape.bounds;
    reach.min = glm::min(reach.min, reach.min + motion);
    reach.max = glm::max(reach.max, reach.max + motion);
    reach = reach.Expanded(skinWidth + stepOffset + 0.01f);
    for (const Collider* c : PhysicsWorld::Instance().colliders())
      if (c != this && !c->isTrigger() && c->IsLive() && c->bounds().Overlaps(reach)) solids.push_back(c);
  }

  int flags = CollisionNone;
  bool grounded = false;
  glm::vec3 pos = start;
  // Small steps, so that a fast move cannot skip over a thin wall or the floor.
  const float length = glm::length(motion);
  const int steps = std::clamp(static_cast<int>(std::ceil(length / std::max(cap.radius * 0.5f, 1e-3f))), 1,
                               kMaxSubsteps);
  glm::vec3 step = motion / static_cast<float>(steps);

  for (int s = 0; s < steps; ++s) {
    pos += step;
    for (int iter = 0; iter < kResolveIterations; ++iter) {
      Penetration deepest;
      const Collider* hit = nullptr;
      for (const Collider* c : solids) {
        Penetration p;
        if (CapsulePenetration(cap.A(pos), cap.B(pos), cap.radius, c->worldShape(), p) && p.depth > deepest.depth) {
          deepest = p;
          hit = c;
        }
      }
      if (!hit || deepest.depth < 1e-6f) break;
      const glm::vec3 n = deepest.normal;
      if (n.y >= cosSlope && n.y > 1e-3f) {
        // Ground: pushed straight up, so standing on a gentle slope does not slide.
        pos.y += deepest.depth / n.y;
        grounded = true;
        flags |= CollisionBelow;
        if (step.y < 0) step.y = 0;
        continue;
      }
      if (n.y < -0.7f) {
        pos += n * deepest.depth;
        flags |= CollisionAbove;
        if (step.y > 0) step.y = 0;
        continue;
      }
      // A low obstacle is a step: climb onto it instead of stopping.
      float feet = cap.Feet(pos);
      float top = hit->bounds().max.y;
      if (stepOffset > 0 && top > feet && top - feet <= stepOffset && deepest.contact.y - feet <= stepOffset) {
        pos.y += top - feet + 1e-4f;
        continue;
      }
      // A wall (or a slope too steep to walk): pushed out sideways only, and the rest of the
      // move slides along it.
      glm::vec3 side(n.x, 0, n.z);
      float sideLength = glm::length(side);
      if (sideLength < 1e-4f) break;
      side /= sideLength;
      pos += side * (deepest.depth / std::max(sideLength, 0.25f));
      flags |= CollisionSides;
      float into = glm::dot(step, side);
      if (into < 0) step -= side * into;
    }
  }

  // Resting on the floor without pressing into it still counts as grounded.
  if (!grounded) {
    glm::vec3 probe = pos - glm::vec3(0, std::max(skinWidth, 1e-3f), 0);
    for (const Collider* c : solids) {
      Penetration p;
      if (CapsulePenetration(cap.A(probe), cap.B(probe), cap.radius, c->worldShape(), p) && p.normal.y >= cosSlope) {
        grounded = true;
        break;
      }
    }
  }

  t.SetPosition(pos);
  grounded_ = grounded;
  flags_ = flags;
  if (motionFrame_ != Time::frameCount) {
    motionFrame_ = Time::frameCount;
    frameMotion_ = glm::vec3(0);
  }
  frameMotion_ += pos - start;
  return flags;
}

// Zero when Move has not run this frame, so an old motion is not reported, and when no time has
// passed.
glm::vec3 CharacterController::velocity() const {
  if (motionFrame_ != Time::frameCount || Time::deltaTime <= 0) return glm::vec3(0);
  return frameMotion_ / Time::deltaTime;
}

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(CharacterController, t) {
  t.Field("center", &Collider::center, &Collider::SetCenter);
  t.Field("radius", &CharacterController::radius, &CharacterController::SetRadius);
  t.Field("height", &CharacterController::height, &CharacterController::SetHeight);
  t.Field("skinWidth", &CharacterController::skinWidth);
  t.Field("stepOffset", &CharacterController::stepOffset);
  t.Field("slopeLimit", &CharacterController::slopeLimit);
}
