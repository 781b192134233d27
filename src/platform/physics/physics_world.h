// PhysicsWorld: every live collider of the running scene, and the trigger contacts between them.
// Once a frame (after routines, before LateUpdate) it finds which triggers overlap which other
// colliders and tells the components of both objects: OnTriggerEnter when a contact begins,
// OnTriggerStay on each later frame it lasts, OnTriggerExit when it ends, also when one side is
// switched off, deactivated or destroyed. Two solid colliders never report, and neither do two
// whose objects have no component that listens: such pairs are not even looked for. A listener
// that joins hears at the next step: an enter, or a stay when the contact lasted unheard.
// Most of a store stands still: a step looks again only at the colliders that changed since the
// last one (moved, reshaped, switched, their listeners changed), and keeps every contact between
// two that did not as it was. A contact whose objects have no component that hears stays costs
// nothing while it lasts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/engine_services.h"
#include "platform/physics/query_grid.h"
#include "platform/ref.h"

namespace grocer {

class Collider;
class GameObject;
class Transform;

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
  // kGridFrom, walking the list is cheaper than looking in the grid: queries do that.
  static constexpr size_t kGridFrom = 256;
  bool UsesQueryGrid() const { return colliders_.size() >= kGridFrom; }
  void CollidersNear(const Aabb& box, std::vector<Collider*>& out);
  QueryGrid& queryGrid() { return grid_; }

  // Collider use.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Forget(Collider& collider);   // it is being freed: its contacts end now
  void Touched(Collider& collider);  // a field of its shape, or its trigger flag, was set

  // Engine use: a transform whose object has listed colliders moved (or one above it did); an
  // object's listeners changed, or it is being destroyed.
  void Moved(const Transform& transform);
  void ObjectChanged(const GameObject& object);

 private:
  struct Pair {
    uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
    Ref<Collider> a, b;
    // The same two, read by the step without a reference's check: `freed` tells one is gone.
    Collider *colliderA = nullptr, *colliderB = nullptr;
    bool freed = false;
    bool enteredA = false, enteredB = false;  // Enter was delivered to that side
    bool staysHeard = false;                  // a component on either object hears its stays
    bool entering = false, ending = false;    // within a step: it begins, it ends
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    uint32_t pair;  // into pairs_, or into exiting_ for Exit
    bool toA;
  };
  struct Found {
    uint64_t idA, idB;
    Collider *a, *b;
    bool lastedUnheard;  // in contact at the last step too, where neither side listened
    bool staysHeard;
  };
  void Queue(Collider& collider);
  void LookAgain(Collider& collider, uint64_t step);
  void FindContactsOf(Collider& collider, uint64_t step);
  bool QuietBefore(const Collider& collider, uint64_t step) const;
  void CountStepped(const Collider& collider, int by);
  bool MayPair(const Collider& collider) const;
  void Merge(uint64_t step);
  void Rearrange();
  void Deliver(const Event& event);
  void Notify(Collider& self, Collider& other, EventKind kind);
  static void CallTriggerHandler(Component& receiver, Collider& other, EventKind kind);

  std::vector<Collider*> colliders_;
  std::vector<Collider*> queued_, looking_;  // changed since the last step
  std::vector<Collider*> changed_;           // this step's changed colliders that are live
  std::vector<Pair> pairs_;  // sorted by (idA, idB)
  std::vector<Pair> nextPairs_;
  std::vector<Found> found_, foundScratch_;
  std::vector<Pair> exiting_;
  std::vector<Event> events_;
  QueryGrid grid_;  // also where a step looks for a changed collider's contacts
  std::vector<uint32_t> nearIndices_;
  std::vector<Ref<Component>> receivers_;
  bool stepping_ = false;
  uint64_t steps_ = 0;
  // Colliders in the step's contacts that are triggers, that are heard, and that are both.
  size_t triggersStepped_ = 0, hearingStepped_ = 0, hearingTriggersStepped_ = 0;
};

}  // namespace grocer
