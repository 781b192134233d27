#include "platform/physics/physics_world.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_sort.h"

namespace grocer {

namespace {

bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }

// An object's colliders make up one body with those of its parents and children: they never
// report contacts with each other (a shelf's refill zone sits inside the shelf).
bool SameBody(const Collider& p, const Collider& q) {
  const Transform& a = p.gameObject().transform();
  const Transform& b = q.gameObject().transform();
  return a.IsChildOf(b) || b.IsChildOf(a);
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
  grid_.Added(collider);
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
}

void PhysicsWorld::Forget(Collider& collider) {
  Remove(collider);
  // Freed from inside a contact callback (a scene cleared there): its contacts are skipped once
  // its references turn empty, and dropped at the next step.
  if (stepping_) return;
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

void PhysicsWorld::Clear() {
  for (Collider* c : colliders_) c->worldIndex_ = -1;
  colliders_.clear();
  pairs_.clear();
  nextPairs_.clear();
  exiting_.clear();
  events_.clear();
  broadPhase_ = BroadPhase();
  grid_.Clear();
  overlaps_.Clear();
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
  // Once a frame the queries re-read every collider's own fields too, not only its transform.
  grid_.CheckAllNextTime();
  // Bounds of the live colliders; shapes are rebuilt only for what moved.
  items_.clear();
  live_.clear();
  items_.reserve(colliders_.size());
  live_.reserve(colliders_.size());
  // A local copy: the stores into each collider below could otherwise be the world's counter.
  const uint64_t step = ++steps_;
  for (Collider* c : colliders_) {
    if (!c->IsLive()) continue;
    const Shape& shape = c->worldShape();
    const uint32_t index = static_cast<uint32_t>(live_.size());
    // Its place in the last step's list lets the broad phase keep its pairs if it did not move.
    const bool steppedLast = c->steppedAt_ + 1 == step;
    const uint32_t previous = steppedLast ? c->steppedIndex_ : BroadPhase::kNew;
    const bool hears = c->gameObject().triggerHearerCount() > 0;
    const bool steady = c->shapeStamp_ == c->steppedStamp_;
    c->steppedAt_ = step;
    c->steppedIndex_ = index;
    items_.push_back({shape.bounds, c->isTrigger, index, previous, hears});
    live_.push_back({c, &c->gameObject(), c->InstanceId(), &shape, steady ? c->shapeStamp_ : 0,
                     steppedLast && steady && !c->steppedHearing_ && c->steppedTrigger_ == c->isTrigger});
    c->steppedStamp_ = c->shapeStamp_;
    c->steppedHearing_ = hears;
    c->steppedTrigger_ = c->isTrigger;
  }

  // Broad phase, then the exact test for the candidates.
  broadPhase_.Find(std::move(items_), candidates_);
  // Room in the cache for the pairs that may use it: those of two shapes that did not change.
  size_t steadyPairs = 0;
  for (const auto& cand : candidates_)
    steadyPairs += (live_[cand.first].steadyStamp != 0) & (live_[cand.second].steadyStamp != 0);
  overlaps_.BeginStep(steadyPairs);
  found_.clear();
  for (const auto& cand : candidates_) {
    const Live& first = live_[cand.first];
    const Live& second = live_[cand.second];
    if (first.object == second.object) continue;
    if (!LiveShapesOverlap(first, second)) continue;
    Collider* p = first.collider;
    Collider* q = second.collider;
    if (SameBody(*p, *q)) continue;
    const bool lastedUnheard = first.quietBefore && second.quietBefore;
    if (first.id < second.id) found_.push_back({first.id, second.id, p, q, lastedUnheard});
    else found_.push_back({second.id, first.id, q, p, lastedUnheard});
  }
  SortByIdPair(found_, foundScratch_);

  // Compare with last frame's contacts: ended, begun, lasting.
  exiting_.clear();
  events_.clear();
  nextPairs_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    bool takeOld = j >= found_.size() ||
                   (i < pairs_.size() && KeyLess(pairs_[i].idA, pairs_[i].idB, found_[j].idA, found_[j].idB));
    bool takeNew = i >= pairs_.size() ||
                   (j < found_.size() && KeyLess(found_[j].idA, found_[j].idB, pairs_[i].idA, pairs_[i].idB));
    if (takeOld) {
      exiting_.push_back(std::move(pairs_[i++]));
    } else if (takeNew) {
      Pair pair;
      pair.idA = found_[j].idA;
      pair.idB = found_[j].idB;
      pair.a = found_[j].a;
      pair.b = found_[j].b;
      // Its enter was due when nobody listened: the listener that just joined hears it last.
      const bool lasting = found_[j].lastedUnheard;
      pair.enteredA = pair.enteredB = lasting;
      ++j;
      (lasting ? stays_ : enters_)
          .push_back({lasting ? EventKind::Stay : EventKind::Enter, static_cast<uint32_t>(nextPairs_.size()), true});
      nextPairs_.push_back(std::move(pair));
    } else {
      stays_.push_back({EventKind::Stay, static_cast<uint32_t>(nextPairs_.size()), true});
      nextPairs_.push_back(std::move(pairs_[i++]));
      ++j;
    }
  }
  pairs_.swap(nextPairs_);
  for (uint32_t k = 0; k < exiting_.size(); ++k) {
    events_.push_back({EventKind::Exit, k, true});
    events_.push_back({EventKind::Exit, k, false});
  }
  for (auto list : {&enters_, &stays_})
    for (const Event& e : *list) {
      events_.push_back(e);
      events_.push_back({e.kind, e.pair, false});
    }

  // Callbacks may switch objects off or destroy them: each event checks both sides again.
  for (const Event& e : events_) Deliver(e);
  exiting_.clear();
  stepping_ = false;
}

bool PhysicsWorld::LiveShapesOverlap(const Live& first, const Live& second) {
  const Shape& s = *first.shape;
  const Shape& t = *second.shape;
  uint64_t stampS = first.steadyStamp, stampT = second.steadyStamp;
  // Something that moves each frame would only fill the cache: its pairs are tested right away.
  if (stampS == 0 || stampT == 0) return ShapesOverlap(s, t);
  // Both shapes are the very ones of the last step (stamps are never reused), and the test's
  // answer depends on nothing else: a stored answer is the one the test would give.
  int known = overlaps_.Recall(stampS, stampT);
  if (known != OverlapCache::kUnknown) return known == 1;
  bool overlap = ShapesOverlap(s, t);
  overlaps_.Keep(stampS, stampT, overlap);
  return overlap;
}

void PhysicsWorld::Deliver(const Event& event) {
  Pair& pair = event.kind == EventKind::Exit ? exiting_[event.pair] : pairs_[event.pair];
  Collider* self = event.toA ? pair.a.Get() : pair.b.Get();
  Collider* other = event.toA ? pair.b.Get() : pair.a.Get();
  if (!self || !other) return;
  // Most stays go to objects where no component listens: such a stay changes nothing (its side
  // has entered already, or it is not told at all), so the checks below are skipped.
  if (event.kind == EventKind::Stay && self->gameObject().triggerHearerCount() == 0) return;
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
  // Most objects have a single component that hears triggers: it is called directly. That is
  // the general path below for one receiver, whose references to it and to `other` are made
  // from live objects just before its call and so cannot have turned empty yet.
  const size_t hearing = self.gameObject().triggerHearerCount();
  if (hearing == 0) return;
  if (hearing == 1) {
    Component* single = nullptr;
    for (const auto& c : self.gameObject().components())
      if (c->hearsTriggers()) single = c.get();
    if (!single->IsDestroyed()) CallTriggerHandler(*single, other, kind);
    return;
  }
  // The object's components may change during the calls: walk a copy.
  std::vector<Ref<Component>> receivers;
  receivers.swap(receivers_);
  receivers.clear();
  for (const auto& c : self.gameObject().components())
    if (c->hearsTriggers()) receivers.emplace_back(c.get());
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
