#include "platform/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_sort.h"

namespace grocer {

namespace {

// The grid's marks of a collider in the step's contacts (QueryGrid::Mark).
constexpr uint8_t kStepped = 1, kTrigger = 2, kHeard = 4;

bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }

// An object's colliders make up one body with those of its parents and children: they never
// report contacts with each other (a shelf's refill zone sits inside the shelf).
bool SameBody(const Collider& p, const Collider& q) {
  const Transform& a = p.gameObject().transform();
  const Transform& b = q.gameObject().transform();
  return a.IsChildOf(b) || b.IsChildOf(a);
}

// The shape test is asked with the collider whose bounds begin lower along x first (bounds that
// are not a number last, ties by instance id): always the same order for the same two shapes.
bool TestedFirst(const Aabb& p, uint64_t idP, const Aabb& q, uint64_t idQ) {
  auto key = [](const Aabb& b) { return b.min.x == b.min.x ? b.min.x : std::numeric_limits<float>::infinity(); };
  const float kp = key(p), kq = key(q);
  return kp != kq ? kp < kq : idP < idQ;
}

// Whether a component on `listener` hears stays from `other` (destroyed ones too, until they are
// removed: a step skips those when it calls).
bool StayHeard(const Component& c, const GameObject& other) {
  return c.hearsStays() && (!c.staysOnlyFromTag() || other.tag == c.staysOnlyFromTag());
}

bool HearsStaysFrom(const GameObject& listener, const GameObject& other) {
  if (listener.stayHearerCount() == 0) return false;
  for (const auto& c : listener.components())
    if (StayHeard(*c, other)) return true;
  return false;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
  static PhysicsWorld& world = Engine::Services().Get<PhysicsWorld>();
  return world;
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.worldIndex_ >= 0) return;
  collider.worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  ++collider.transform().listedColliders_;
  grid_.Added(collider);
  Touched(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.worldIndex_ < 0) return;
  // Its contacts stay listed: the next step sees it gone and delivers the exits.
  size_t index = static_cast<size_t>(collider.worldIndex_);
  grid_.Removed(static_cast<uint32_t>(index));
  colliders_[index] = colliders_.back();
  colliders_[index]->worldIndex_ = static_cast<int>(index);
  colliders_.pop_back();
  collider.worldIndex_ = -1;
  --collider.transform().listedColliders_;
  Queue(collider);
}

void PhysicsWorld::Forget(Collider& collider) {
  Remove(collider);
  if (collider.stepped_) CountStepped(collider, -1);
  collider.stepped_ = false;
  if (collider.stepQueued_) std::erase(queued_, &collider);
  collider.stepQueued_ = false;
  grid_.Forget(collider);
  // Freed from inside a contact callback (a scene cleared there): its contacts are skipped once
  // its references turn empty, and dropped at the next step.
  if (stepping_) {
    for (Pair& p : pairs_) p.freed |= p.colliderA == &collider || p.colliderB == &collider;
    return;
  }
  // Freed before a step could see it leave: the other side hears the exit now, while both exist.
  std::vector<Pair> ending;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.a.Get() != &collider && p.b.Get() != &collider) return false;
    ending.push_back(p);
    return true;
  });
  for (Pair& p : ending) {
    bool otherIsA = p.b.Get() == &collider;
    Collider* other = otherIsA ? p.a.Get() : p.b.Get();
    if (!other || !(otherIsA ? p.enteredA : p.enteredB) || other->gameObject().IsBeingDestroyed()) continue;
    Notify(*other, collider, EventKind::Exit);
  }
}

void PhysicsWorld::Queue(Collider& collider) {
  if (collider.stepQueued_) return;
  collider.stepQueued_ = true;
  queued_.push_back(&collider);
}

void PhysicsWorld::Touched(Collider& collider) {
  Queue(collider);
  grid_.Touched(collider);
}

void PhysicsWorld::Moved(const Transform& transform) {
  for (const auto& c : transform.gameObject().components())
    if (Collider* collider = c->As<Collider>(); collider && collider->worldIndex_ >= 0) Touched(*collider);
}

void PhysicsWorld::ObjectChanged(const GameObject& object) {
  if (object.transform().listedColliders_ == 0) return;
  for (const auto& c : object.components())
    if (Collider* collider = c->As<Collider>(); collider && collider->worldIndex_ >= 0) Queue(*collider);
}

void PhysicsWorld::Clear() {
  for (Collider* c : colliders_) {
    c->worldIndex_ = -1;
    c->transform().listedColliders_ = 0;
  }
  // A collider that took part in a step is listed, or waits in the queue to leave.
  for (Collider* c : queued_) c->stepQueued_ = c->stepped_ = false;
  for (Collider* c : colliders_) c->stepped_ = false;
  colliders_.clear();
  queued_.clear();
  triggersStepped_ = hearingStepped_ = hearingTriggersStepped_ = 0;
  pairs_.clear();
  nextPairs_.clear();
  exiting_.clear();
  events_.clear();
  grid_.Clear();
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
  uint64_t ia = std::min(a.InstanceId(), b.InstanceId()), ib = std::max(a.InstanceId(), b.InstanceId());
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), ia, [&](const Pair& p, uint64_t) {
    return KeyLess(p.idA, p.idB, ia, ib);
  });
  return it != pairs_.end() && it->idA == ia && it->idB == ib;
}

void PhysicsWorld::CollidersNear(const Aabb& box, std::vector<Collider*>& out) {
  out.clear();
  if (!UsesQueryGrid()) {
    for (Collider* c : colliders_)
      if (c->bounds().Overlaps(box)) out.push_back(c);
    return;
  }
  grid_.Near(box, nearIndices_);
  for (uint32_t index : nearIndices_) out.push_back(colliders_[index]);
}

void PhysicsWorld::Step() {
  stepping_ = true;
  const uint64_t step = ++steps_;
  // What changed since the last step is looked at again; everything else stands as it stood.
  looking_.swap(queued_);
  changed_.clear();
  for (Collider* c : looking_) LookAgain(*c, step);
  looking_.clear();
  // Their contacts found again: with whatever stands near them, through the query grid.
  found_.clear();
  for (Collider* c : changed_)
    if (MayPair(*c)) FindContactsOf(*c, step);
  SortByIdPair(found_, foundScratch_);
  Merge(step);
  // Callbacks may switch objects off or destroy them: each event checks both sides again.
  for (const Event& e : events_) Deliver(e);
  exiting_.clear();
  stepping_ = false;
}

void PhysicsWorld::LookAgain(Collider& c, uint64_t step) {
  c.stepQueued_ = false;
  c.changedAt_ = step;
  const bool wasStepped = c.stepped_;
  if (wasStepped) CountStepped(c, -1);
  c.stepped_ = c.worldIndex_ >= 0 && c.IsLive();
  if (c.worldIndex_ >= 0) grid_.Mark(static_cast<uint32_t>(c.worldIndex_), 0);
  if (!c.stepped_) return;  // its contacts end
  c.worldShape();
  const uint64_t stamp = c.shapeStamp_;
  const bool hears = c.gameObject().triggerHearerCount() > 0;
  // It took part in the last step with the same shape and trigger flag and nothing on its object
  // listened then: a new contact with another such was one nobody heard.
  c.quietBefore_ = wasStepped && stamp == c.steppedStamp_ && !c.steppedHearing_ && c.steppedTrigger_ == c.isTrigger_;
  c.steppedStamp_ = stamp;
  c.steppedHearing_ = hears;
  c.steppedTrigger_ = c.isTrigger_;
  CountStepped(c, +1);
  grid_.Mark(static_cast<uint32_t>(c.worldIndex_),
             kStepped | (c.steppedTrigger_ ? kTrigger : 0) | (c.steppedHearing_ ? kHeard : 0));
  changed_.push_back(&c);
}

void PhysicsWorld::CountStepped(const Collider& c, int by) {
  triggersStepped_ += c.steppedTrigger_ ? by : 0;
  hearingStepped_ += c.steppedHearing_ ? by : 0;
  hearingTriggersStepped_ += c.steppedTrigger_ && c.steppedHearing_ ? by : 0;
}

bool PhysicsWorld::MayPair(const Collider& c) const {
  // A pair needs a trigger and a listener between its two sides: what `c` lacks, another must have.
  if (c.steppedTrigger_ && c.steppedHearing_) return true;
  if (c.steppedTrigger_) return hearingStepped_ > 0;
  if (c.steppedHearing_) return triggersStepped_ > 0;
  return hearingTriggersStepped_ > 0;
}

bool PhysicsWorld::QuietBefore(const Collider& c, uint64_t step) const {
  return c.changedAt_ == step ? c.quietBefore_ : !c.steppedHearing_;
}

void PhysicsWorld::FindContactsOf(Collider& c, uint64_t step) {
  const Aabb& bounds = c.shape_.bounds;
  const GameObject& object = c.gameObject();
  // What it lacks of a trigger and a listener, the other side must have.
  const uint8_t need = kStepped | (c.steppedTrigger_ ? 0 : kTrigger) | (c.steppedHearing_ ? 0 : kHeard);
  grid_.ForEachNear(
      bounds,
      [&](uint32_t index) {
        Collider* n = colliders_[index];
        if (n == &c || !n->stepped_) return;
        // A pair of two changed colliders is found from the one with the lower id.
        if (n->changedAt_ == step && n->InstanceId() < c.InstanceId()) return;
        // Two solid colliders, or two nobody hears, have nothing to tell each other.
        if (!(c.steppedTrigger_ || n->steppedTrigger_) || !(c.steppedHearing_ || n->steppedHearing_)) return;
        if (!bounds.Overlaps(n->shape_.bounds) || &n->gameObject() == &object) return;
        Collider* first = TestedFirst(bounds, c.InstanceId(), n->shape_.bounds, n->InstanceId()) ? &c : n;
        Collider* second = first == &c ? n : &c;
        if (!ShapesOverlap(first->shape_, second->shape_) || SameBody(c, *n)) return;
        const bool lastedUnheard = QuietBefore(c, step) && QuietBefore(*n, step);
        const bool staysHeard = HearsStaysFrom(object, n->gameObject()) || HearsStaysFrom(n->gameObject(), object);
        if (c.InstanceId() < n->InstanceId())
          found_.push_back({c.InstanceId(), n->InstanceId(), &c, n, lastedUnheard, staysHeard});
        else found_.push_back({n->InstanceId(), c.InstanceId(), n, &c, lastedUnheard, staysHeard});
      },
      need);
}

void PhysicsWorld::Merge(uint64_t step) {
  // Compare with last frame's contacts: ended, begun, lasting. A contact between two colliders
  // that did not change lasts; one with a changed side lasts if it was found again. On most
  // frames nothing begins or ends, and the list stays where it is.
  exiting_.clear();
  events_.clear();
  // Exits first, then enters, then stays, each in the contacts' order and to both sides.
  auto tell = [&](EventKind kind, uint32_t pair) {
    events_.push_back({kind, pair, true});
    events_.push_back({kind, pair, false});
  };
  // Through plain pointers: the events' stores could otherwise be the lists' own fields, which
  // the compiler would read again for every contact.
  Pair* const pairs = pairs_.data();
  const uint32_t pairCount = static_cast<uint32_t>(pairs_.size());
  const Found* const found = found_.data();
  const size_t foundCount = found_.size();
  size_t ending = 0, beginning = 0, j = 0;
  for (uint32_t k = 0; k < pairCount; ++k) {
    Pair& pair = pairs[k];
    for (; j < foundCount && KeyLess(found[j].idA, found[j].idB, pair.idA, pair.idB); ++j) ++beginning;
    if (!pair.freed && pair.colliderA->changedAt_ != step && pair.colliderB->changedAt_ != step) {
      if (pair.staysHeard) tell(EventKind::Stay, k);  // told again below if the list changes
      continue;
    }
    if (j < foundCount && found[j].idA == pair.idA && found[j].idB == pair.idB) {
      pair.staysHeard = found[j++].staysHeard;
      if (pair.staysHeard) tell(EventKind::Stay, k);
    } else {
      pair.ending = true;
      ++ending;
    }
  }
  beginning += foundCount - j;
  if (ending + beginning == 0) return;
  Rearrange();
  events_.clear();
  for (uint32_t k = 0; k < exiting_.size(); ++k) tell(EventKind::Exit, k);
  for (uint32_t k = 0; k < pairs_.size(); ++k)
    if (pairs_[k].entering) tell(EventKind::Enter, k);
  for (uint32_t k = 0; k < pairs_.size(); ++k) {
    Pair& pair = pairs_[k];
    if (pair.staysHeard && !pair.entering) tell(EventKind::Stay, k);
    pair.entering = false;
  }
}

void PhysicsWorld::Rearrange() {
  // The ending contacts go to exiting_, the found ones that are new join in order.
  nextPairs_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    const bool takeOld = j >= found_.size() ||
                         (i < pairs_.size() && !KeyLess(found_[j].idA, found_[j].idB, pairs_[i].idA, pairs_[i].idB));
    if (takeOld) {
      const bool same = j < found_.size() && found_[j].idA == pairs_[i].idA && found_[j].idB == pairs_[i].idB;
      j += same;
      Pair& old = pairs_[i++];
      if (old.ending) {
        old.ending = false;
        exiting_.push_back(std::move(old));
      } else {
        nextPairs_.push_back(std::move(old));
      }
      continue;
    }
    const Found& f = found_[j++];
    Pair pair;
    pair.idA = f.idA;
    pair.idB = f.idB;
    pair.a = f.a;
    pair.b = f.b;
    pair.colliderA = f.a;
    pair.colliderB = f.b;
    pair.staysHeard = f.staysHeard;
    // Its enter was due when nobody listened: the listener that just joined hears it last, as a
    // stay.
    pair.enteredA = pair.enteredB = f.lastedUnheard;
    pair.entering = !f.lastedUnheard;
    nextPairs_.push_back(std::move(pair));
  }
  pairs_.swap(nextPairs_);
}

void PhysicsWorld::Deliver(const Event& event) {
  Pair& pair = event.kind == EventKind::Exit ? exiting_[event.pair] : pairs_[event.pair];
  Collider* self = event.toA ? pair.a.Get() : pair.b.Get();
  Collider* other = event.toA ? pair.b.Get() : pair.a.Get();
  if (!self || !other) return;
  // Most stays go to objects where no component hears them: such a stay changes nothing (its side
  // has entered already, or it is not told at all), so the checks below are skipped.
  if (event.kind == EventKind::Stay && self->gameObject().stayHearerCount() == 0) return;
  bool& entered = event.toA ? pair.enteredA : pair.enteredB;
  if (event.kind == EventKind::Exit) {
    if (!entered) return;  // no exit without an enter
  } else {
    if (!self->IsLive() || !other->IsLive()) return;
    if (event.kind == EventKind::Stay && !entered) return;
    entered = true;
  }
  Notify(*self, *other, event.kind);
}

void PhysicsWorld::Notify(Collider& self, Collider& other, EventKind kind) {
  // Only components whose class overrides the callback are called (the others' is empty), a
  // stay only where the component hears it from that object.
  const GameObject& from = other.gameObject();
  auto hears = [kind, &from](const Component& c) {
    return kind == EventKind::Stay ? StayHeard(c, from) : c.hearsTriggers();
  };
  const GameObject& object = self.gameObject();
  const size_t hearing = kind == EventKind::Stay ? object.stayHearerCount() : object.triggerHearerCount();
  if (hearing == 0) return;
  // Most objects have a single component that hears: it is called directly. That is the general
  // path below for one receiver, whose references to it and to `other` are made from live objects
  // just before its call and so cannot have turned empty yet.
  if (hearing == 1) {
    Component* single = nullptr;
    for (const auto& c : object.components())
      if (hears(*c)) single = c.get();
    if (single && !single->IsDestroyed()) CallTriggerHandler(*single, other, kind);
    return;
  }
  // The object's components may change during the calls: walk a copy.
  std::vector<Ref<Component>> receivers;
  receivers.swap(receivers_);
  receivers.clear();
  for (const auto& c : object.components())
    if (hears(*c)) receivers.emplace_back(c.get());
  Ref<Collider> otherRef(other);
  for (auto& ref : receivers) {
    if (!ref || ref->IsDestroyed() || !otherRef) continue;
    CallTriggerHandler(*ref, other, kind);
  }
  receivers.swap(receivers_);
}

void PhysicsWorld::CallTriggerHandler(Component& receiver, Collider& other, EventKind kind) {
  switch (kind) {
    case EventKind::Enter: receiver.OnTriggerEnter(other); break;
    case EventKind::Stay: receiver.OnTriggerStay(other); break;
    case EventKind::Exit: receiver.OnTriggerExit(other); break;
  }
}

}  // namespace grocer
