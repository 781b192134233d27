// Ray casts and sphere overlaps go through the world's grid: on random stores they must give
// exactly what walking every collider gives (the same colliders in the same order, the same
// nearest hit), also after colliders moved (with their parent, far off the grid), were switched off,
// deactivated, destroyed, added, or had their size changed, between frames and within one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

bool OnLayers(const Collider& c, int mask, bool triggers) {
  if (c.isTrigger() && !triggers) return false;
  const int layer = c.gameObject().layer;
  return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// What the queries answered when they walked the whole list.
std::vector<Collider*> EveryOverlap(const glm::vec3& center, float radius, int mask, bool triggers) {
  std::vector<Collider*> out;
  const Shape sphere = Shape::Sphere(center, radius);
  for (Collider* c : PhysicsWorld::Instance().colliders())
    if (c->IsLive() && OnLayers(*c, mask, triggers) && ShapesOverlap(sphere, c->worldShape())) out.push_back(c);
  return out;
}

bool EveryRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int mask, bool triggers,
              RaycastHit& hit) {
  const glm::vec3 dir = direction / glm::length(direction);
  const float limit = std::isinf(maxDistance) ? std::numeric_limits<float>::max() : maxDistance;
  bool found = false;
  for (Collider* c : PhysicsWorld::Instance().colliders()) {
    float distance;
    glm::vec3 normal;
    if (c->IsLive() && OnLayers(*c, mask, triggers) &&
        RayShape(c->worldShape(), origin, dir, limit, distance, normal) && (!found || distance < hit.distance)) {
      found = true;
      hit.distance = distance;
      hit.collider = c;
    }
  }
  return found;
}

struct StoreCase {
  const char* name;
  unsigned seed;
  int colliders;
  float spread;     ///< world units: colliders stand in [-spread, spread] on x and z
  bool stepFrames;  ///< whether a physics frame runs between the changes
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class QueryGridMatchesFullScan : public testing::EngineTest, public ::testing::WithParamInterface<StoreCase> {
 protected:
  std::mt19937 rng{GetParam().seed};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  glm::vec3 Spot() {
    const float s = GetParam().spread;
    return {Uniform(-s, s), Uniform(-0.5f, 2), Uniform(-s, s)};
  }

  GameObject& AddThing() {
    GameObject& o = scene().CreateObject("Thing" + std::to_string(things_.size()));
    o.layer = Pick(0, 3);
    o.transform().SetPosition(Spot());
    o.transform().SetRotation(glm::quat(glm::vec3(0, Uniform(0, 6.3f), Pick(0, 3) == 0 ? Uniform(0, 1) : 0)));
    switch (Pick(0, 2)) {
      case 0: {
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({Uniform(0.2f, 3), Uniform(0.2f, 2), Uniform(0.2f, 3)});
        box.SetIsTrigger(Pick(0, 3) == 0);
        break;
      }
      case 1: o.AddComponent<SphereCollider>().SetRadius(Uniform(0.1f, 1)); break;
      default: {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(Uniform(0.1f, 0.5f));
        capsule.SetHeight(Uniform(0.5f, 2));
        capsule.SetDirection(Pick(0, 2));
        capsule.SetIsTrigger(Pick(0, 5) == 0);
      }
    }
    things_.push_back(&o);
    return o;
  }

  void BuildStore() {
    // A floor and a long wall, too big for cells.
    GameObject& floor = scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -1, 0});
    floor.AddComponent<BoxCollider>().SetSize({300, 1, 300});
    GameObject& wall = scene().CreateObject("Wall");
    wall.transform().SetPosition({0, 1, GetParam().spread});
    wall.AddComponent<BoxCollider>().SetSize({2 * GetParam().spread, 3, 0.3f});
    for (int i = 0; i < GetParam().colliders; ++i) AddThing();
    // A cart carrying a few of them: its colliders move with it.
    cart_ = &scene().CreateObject("Cart");
    for (size_t i = 0; i < 4 && i < things_.size(); ++i) things_[i]->transform().SetParent(&cart_->transform());
  }

  // Random questions, each compared with the full scan.
  void ExpectSameAnswers(const char* when) {
    SCOPED_TRACE(when);
    for (int q = 0; q < 150; ++q) {
      const int mask = Pick(0, 2) == 0 ? Physics::AllLayers : Pick(1, 15);
      const bool triggers = Pick(0, 1) == 1;
      const glm::vec3 center = Spot();
      const float radius = Uniform(0.05f, 2.5f);
      ASSERT_EQ(Physics::OverlapSphere(center, radius, mask, triggers), EveryOverlap(center, radius, mask, triggers))
          << "sphere " << q;

      glm::vec3 origin = Spot() * 1.3f;  // some start outside the store
      glm::vec3 direction;
      switch (Pick(0, 3)) {
        case 0: direction = {0, -1, 0}; break;                                // straight down
        case 1: direction = {Pick(0, 1) ? 1.0f : -1.0f, 0, 0}; break;        // along a grid line's axis
        default: direction = {Uniform(-1, 1), Uniform(-0.3f, 0.3f), Uniform(-1, 1)};
      }
      if (glm::length(direction) < 1e-3f) direction = {1, 0, 0};
      const float maxDistance = Pick(0, 1) ? Physics::Infinity : Uniform(0.5f, 30);
      RaycastHit got, expected;
      const bool hit = Physics::Raycast(origin, direction, maxDistance, got, mask, triggers);
      ASSERT_EQ(hit, EveryRay(origin, direction, maxDistance, mask, triggers, expected)) << "ray " << q;
      if (!hit) continue;
      ASSERT_EQ(got.collider, expected.collider) << "ray " << q;
      ASSERT_EQ(got.distance, expected.distance) << "ray " << q;
    }
  }

  void MaybeStep() {
    if (GetParam().stepFrames) Step();
  }

  std::vector<GameObject*> things_;
  GameObject* cart_ = nullptr;
};

TEST_P(QueryGridMatchesFullScan, ThroughMovesSwitchesAndDestruction) {
  BuildStore();
  ExpectSameAnswers("as built, before any frame");
  Step();
  ExpectSameAnswers("after the first frame");

  for (GameObject* o : things_)
    if (Pick(0, 2) == 0) o->transform().Translate({Uniform(-1, 1), 0, Uniform(-1, 1)});
  ExpectSameAnswers("a third moved a little");
  cart_->transform().Translate({3, 0, -2});
  cart_->transform().SetRotation(glm::quat(glm::vec3(0, 0.7f, 0)));
  ExpectSameAnswers("the cart moved its load");
  for (int i = 0; i < 20; ++i)  // wander off the grid, and far off
    things_[static_cast<size_t>(Pick(0, static_cast<int>(things_.size()) - 1))]->transform().SetPosition(
        {Uniform(-400, 400), 0, Uniform(-400, 400)});
  ExpectSameAnswers("some moved far off");
  MaybeStep();

  for (int i = 0; i < 10; ++i) {
    GameObject& o = *things_[static_cast<size_t>(Pick(0, static_cast<int>(things_.size()) - 1))];
    if (i % 2) o.SetActive(false);
    else o.GetComponent<Collider>()->SetEnabled(false);
  }
  ExpectSameAnswers("some switched off");
  for (int i = 0; i < 10; ++i) {
    GameObject& o = *things_[static_cast<size_t>(Pick(0, static_cast<int>(things_.size()) - 1))];
    o.SetActive(true);
    o.GetComponent<Collider>()->SetEnabled(true);
  }
  ExpectSameAnswers("some back on");
  MaybeStep();

  for (size_t i = 0, n = things_.size() / 3; i < n; ++i) {
    const size_t at = static_cast<size_t>(Pick(0, static_cast<int>(things_.size()) - 1));
    scene().Destroy(*things_[at]);
    things_.erase(things_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  ExpectSameAnswers("some being destroyed");
  Step();
  ExpectSameAnswers("destroyed ones gone");

  for (int i = 0; i < 15; ++i) AddThing();
  ExpectSameAnswers("new ones added");
  for (GameObject* o : things_)
    if (auto* sphere = o->GetComponent<SphereCollider>()) sphere->SetRadius(sphere->radius() * 1.5f);
  Step();
  ExpectSameAnswers("spheres grown");
}

// Below PhysicsWorld::kGridFrom colliders the queries walk the list; the rest go through the grid.
const StoreCase kStores[] = {
    {"crowded store, frames between changes", 1, 320, 10, true},
    {"crowded store, all within one frame", 2, 320, 10, false},
    {"wide sparse store", 3, 400, 40, true},
    {"a handful of colliders", 4, 6, 5, false},
    {"large store", 5, 800, 25, true},
};
INSTANTIATE_TEST_SUITE_P(RandomStores, QueryGridMatchesFullScan, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
