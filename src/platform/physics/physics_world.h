// PhysicsWorld: every live collider of the running scene, and the trigger contacts between them.
// Once a frame (after routines, before LateUpdate) it finds which triggers overlap which other
// colliders and tells the components of both objects: OnTriggerEnter when a contact begins,
// OnTriggerStay on each later frame it lasts, OnTriggerExit when it ends, also when one side is
// switched off, deactivated or destroyed. Two solid colliders never report, and neither do two
// whose objects have no component that listens: such pairs are not even looked for. A listener
// that joins hears at the next step: an enter, or a stay when the contact lasted unheard.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/engine_services.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/overlap_cache.h"
#include "platform/physics/query_grid.h"
#include "platform/ref.h"

namespace grocer {

class Collider;
class GameObject;

class PhysicsWorld : public EngineService {
 public:
  static PhysicsWorld& Instance();

  // Frame stage 6: overlaps found and contact callbacks delivered.
  void Step();
  // Forgets every collider and contact without callbacks (engine reset).
  void Clear();
  void Reset() override { Clear(); }

  // Colliders taking part now (enabled, on active objects), in no particular order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Trigger contacts as of the last step.
  size_t contactCount() const { return pairs_.size(); }
  bool InContact(const Collider& a, const Collider& b) const;

  // For queries: the colliders whose bounds may touch `box`, in the order of colliders() (every
  // one whose bounds do is among them), and the grid that finds them. With fewer colliders than
  // kGridFrom, walking the list is cheaper than keeping the grid up to date: queries do that.
  static constexpr size_t kGridFrom = 256;
  bool UsesQueryGrid() const { return colliders_.size() >= kGridFrom; }
  void CollidersNear(const Aabb& box, std::vector<Collider*>& out);
  QueryGrid& queryGrid() { return grid_; }

  // Collider use.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Forget(Collider& collider);  // it is being freed: its contacts end now

 private:
  struct Pair {
    uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
    Ref<Collider> a, b;
    bool enteredA = false, enteredB = false;  // Enter was delivered to that side
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    uint32_t pair;  // into pairs_, or into exiting_ for Exit
    bool toA;
  };
  struct Live;
  bool LiveShapesOverlap(const Live& first, const Live& second);
  void Deliver(const Event& event);
  void Notify(Collider& self, Collider& other, EventKind kind);
  static void CallTriggerHandler(Component& receiver, Collider& other, EventKind kind);

  std::vector<Collider*> colliders_;
  struct Found {
    uint64_t idA, idB;
    Collider *a, *b;
    bool lastedUnheard;  // in contact at the last step too, where neither side listened
  };
  std::vector<Pair> pairs_;  // sorted by (idA, idB)
  std::vector<Pair> nextPairs_;
  std::vector<Found> found_, foundScratch_;
  std::vector<Pair> exiting_;
  std::vector<Event> events_;
  std::vector<Event> enters_, stays_;  // kept between steps so a step allocates nothing
  BroadPhase broadPhase_;
  QueryGrid grid_;
  std::vector<uint32_t> nearIndices_;
  std::vector<BroadPhase::Item> items_;
  // What a step reads of each live collider, once: nothing moves in between. Candidate pairs are
  // sorted out from here without visiting their colliders.
  struct Live {
    Collider* collider;
    const GameObject* object;
    uint64_t id;  // the collider's instance id
    const Shape* shape;
    uint64_t steadyStamp;  // its shape stamp, 0 for a shape new since the last step
    // It took part in the last step with the same shape and trigger flag and nothing on its
    // object listened then. A new pair of two such was a contact nobody heard.
    bool quietBefore;
  };
  std::vector<Live> live_;
  OverlapCache overlaps_;
  std::vector<BroadPhase::Candidate> candidates_;
  std::vector<Ref<Component>> receivers_;
  bool stepping_ = false;
  uint64_t steps_ = 0;
};

}  // namespace grocer
