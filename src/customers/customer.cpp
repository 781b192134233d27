#include "customers/customer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "cleaning/dirt_controller.h"
#include "core/saved_keys.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawn.h"
#include "customers/popularity_control.h"
#include "customers/reservations.h"
#include "customers/shelf_choice.h"
#include "customers/wanted_product.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "products/automat.h"
#include "products/meat_area.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"

namespace grocer {

namespace {

constexpr float kSpotFail = 1e-5f;

bool IsZero(const glm::vec3& v) { return glm::length(v) < kSpotFail; }
bool SameSpot(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < kSpotFail; }

Color EvaluateGradient(const std::vector<Color>& keys, float t) {
  if (keys.empty()) return Color::White();
  if (keys.size() == 1) return keys.front();
  float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

Transform* FindDescendant(Transform& root, const std::string& name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name == name) return child;
    if (Transform* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

// A shelf is on sale when its purchase zone is bought (or it stands outside any zone).
bool OnSale(const Shelves& shelf) {
  auto* zone = shelf.gameObject().GetComponentInParent<ShelveUnlockArea>(true);
  return !zone || zone->Unlocked();
}

void AddPopularity(float delta) {
  if (PopularityControl* popularity = PopularityControl::Instance()) popularity->AddPopularity(delta);
}

// Every customer that has started, for the spot checks: a spot is taken only by a customer, so
// they test the customers' own colliders, not every collider of the store.
std::vector<Ref<Customer>>& Shoppers() {
  static std::vector<Ref<Customer>> shoppers;
  return shoppers;
}

// Whether a ray (as Physics::Raycast casts it) meets any live collider tagged "Enter" at all. The
// cast answers with the nearest collider it meets, so when this is false the nearest one cannot
// be an entrance: the basket check skips the full cast, with the same result, on all but the few
// frames a customer looks at the basket point.
bool RayMayMeetEntrance(const glm::vec3& origin, const glm::vec3& direction) {
  const float len = glm::length(direction);
  if (len < 1e-9f) return false;  // the cast finds nothing either
  const glm::vec3 dir = direction / len;
  static const std::string kEntranceTag = "Enter";
  for (const Collider* c : PhysicsWorld::Instance().colliders()) {
    if (!c->gameObject().CompareTag(kEntranceTag) || !c->IsLive()) continue;
    float distance;
    glm::vec3 normal;
    if (RayShape(c->worldShape(), origin, dir, std::numeric_limits<float>::max(), distance, normal)) return true;
  }
  return false;
}

}  // namespace

WantedProduct* Customer::Badge() const { return badge_.Get(); }

void Customer::Start() {
  for (auto& body : people)
    if (body) body->SetActive(false);
  badge_ = gameObject().GetComponentInChildren<WantedProduct>(true);
  if (badge_) myTargets = badge_->GetTargets();
  targetInfos = myTargets;
  targetWaitTime = Random::Range(maxWaitTime.x, maxWaitTime.y);
  if (!people.empty()) {
    curPeople = people[static_cast<size_t>(Random::Range(0, static_cast<int>(people.size())))];
    if (curPeople) {
      curPeople->SetActive(true);
      float s = 1 + Random::Range(-bodyScaleSpread, bodyScaleSpread);
      curPeople->transform().SetLocalScale(curPeople->transform().localScale() * s);
    }
  }
  plasticBag = Random::Range(0, 10) > 5;
  if (plasticBag && PlayerPrefs::GetInt(SavedKeys::ContentUnlockRecycleBin) == 1) {
    myTargets.insert(myTargets.begin(),
                     TargetInfo(ShelveType::Recycle, 1, 1, 1, std::numeric_limits<float>::infinity()));
    AddBascet(plastic);
  }
  agent_ = GetComponent<NavMeshAgent>();
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) bodyColliders_.emplace_back(c);
  std::erase_if(Shoppers(), [](const Ref<Customer>& c) { return !c; });
  Shoppers().emplace_back(this);
  if (CustomerManager* manager = CustomerManager::Instance()) manager->AddCustomer(*this);
  GameObject& body = curPeople ? *curPeople : gameObject();
  myAnimator = body.GetComponentInChildren<Animator>(true);
  if (!myAnimator) myAnimator = GetComponent<Animator>();
  if (myAnimator) myAnimator->speed = Random::Range(0.8f, 1.0f);
  customerStates = CustomerStates::Walking;
}

void Customer::OnDestroy() {
  if (checkOut) checkOut->Forget(*this);
  if (!CustomerManager::IsQuitting() && !Engine::Instance().quitRequested())
    if (CustomerManager* manager = CustomerManager::Instance()) {
      manager->RemoveAgent(gameObject());
      // Only one who walked out: a customer that goes with its scene took nothing out of the store.
      if (!paid && removalTimer_) manager->itemsWalkedOut += TotalGetItem;
    }
}

void Customer::Update() {
  // 1. The basket point at the entrance hands out baskets to whoever walks at it.
  if (!handBascet) {
    RaycastHit hit;
    glm::vec3 from = transform().position() + glm::vec3(0, 1, 0);
    const glm::vec3 ahead = transform().forward();
    if (RayMayMeetEntrance(from, ahead) && Physics::Raycast(from, ahead, hit) && hit.collider &&
        hit.collider->gameObject().CompareTag("Enter"))
      AddBascet(plasticBag ? plastic : bascet);
  }
  // 2. The current line of the list.
  if (!myTargets.empty()) FindShelve();
  // 3. Walk.
  MoveAgent(targetPos);
  WatchProgress();
  // 4. Patience.
  if (!angry && !Leaving()) Patience();
  if (Leaving()) return;
  bool arrived = Arrived();
  // 5. Stopping at the destination.
  if (arrived && !idleWait) {
    idleWait = true;
    if (myAnimator) myAnimator->SetTrigger("idle");
    if (customerStates == CustomerStates::Walking) {
      if (myAnimator) myAnimator->SetInteger("idleValue", Random::Range(1, 9));
      customerStates = CustomerStates::Idle;
    }
    posControl = 0;
    idlePos = transform().position();
    return;
  }
  // 6. Walking off again.
  if (!arrived && idleWait && glm::distance(transform().position(), idlePos) > kLeftSpot) {
    if (customerStates == CustomerStates::Idle) {
      if (myAnimator) myAnimator->SetInteger("idleValue", 0);
      customerStates = CustomerStates::Walking;
    }
    idleWait = false;
    if (myAnimator) myAnimator->SetTrigger("noidle");
  }
}

void Customer::Patience() {
  if (!idleWait) {
    waitTime = 0;
    if (angryParticular && angryParticular->isPlaying()) angryParticular->Stop();
    return;
  }
  waitTime += Time::deltaTime;
  if (waitTime >= 0.5f * targetWaitTime && angryParticular && !angryParticular->isPlaying()) angryParticular->Play();
  if (waitTime < targetWaitTime) return;
  StopAllRoutines();
  angry = true;
  if (inCheckOut) {
    inCheckOut->RemoveCustomer(*this);  // released like a served customer, without paying
    return;
  }
  AddPopularity(kAngryPopularity);
  GoExit();
}

bool Customer::Arrived() const {
  NavMeshAgent* agent = agent_.Get();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh() || agent->pathPending()) return false;
  // The agent's own judgement first: once it stopped within its tolerance, being nudged by others
  // afterwards does not turn the customer back into a walker that never arrives.
  if (agent->reachedDestination() || standingStill_) return true;
  if (agent->remainingDistance() > agent->arrivalTolerance()) return false;
  glm::vec3 v = agent->velocity();
  return !agent->hasPath() || glm::dot(v, v) <= kArrivedSqrSpeed;
}

// A customer that no longer gets closer first plans its way anew; if that does not help, or it
// is nearly there anyway, it counts as standing where it is.
void Customer::WatchProgress() {
  NavMeshAgent* agent = agent_.Get();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh() || !hasAsked_) return;
  if (glm::length(watchedDestination_ - askedDestination_) >= kSpotFail) {
    watchedDestination_ = askedDestination_;
    progress_.Restart();
    standingStill_ = false;
  }
  if (agent->reachedDestination()) {
    progress_.Restart();
    standingStill_ = false;
    return;
  }
  const float remaining = agent->remainingDistance();
  switch (progress_.Update(remaining, Time::deltaTime)) {
    case WalkProgress::Step::Gained:
      standingStill_ = false;
      break;
    case WalkProgress::Step::Stalled:
      if (remaining <= kNearlyThere || progress_.stalls() > 1) {
        standingStill_ = true;
      } else {
        agent->ResetPath();
        agent->SetDestination(askedDestination_);
        progress_.Replanned();
      }
      break;
    case WalkProgress::Step::Walking:
      break;
  }
}

bool Customer::SpotTaken(const glm::vec3& spot) const {
  const Shape sphere = Shape::Sphere(spot, kSpotTaken);
  PhysicsWorld& world = PhysicsWorld::Instance();
  if (!world.UsesQueryGrid()) {
    // A small store: the shoppers' own bodies are fewer than the colliders near the spot take
    // to find.
    for (const Ref<Customer>& ref : Shoppers()) {
      const Customer* other = ref.Get();
      if (!other || other == this) continue;
      for (const Ref<Collider>& body : other->bodyColliders_)
        if (body && body->IsLive() && ShapesOverlap(sphere, body->worldShape())) return true;
    }
    return false;
  }
  // Only what stands near the spot can be on it: the physics world finds those colliders, and a
  // spot is taken when one of them is the body of another customer.
  static std::vector<Collider*> near;
  world.CollidersNear(sphere.bounds, near);
  for (Collider* body : near) {
    if (!body->IsLive() || !ShapesOverlap(sphere, body->worldShape())) continue;
    for (Transform* t = &body->transform(); t; t = t->parent()) {
      const Customer* other = t->gameObject().GetComponent<Customer>();
      if (!other || other == this) continue;
      if (std::find(other->bodyColliders_.begin(), other->bodyColliders_.end(), body) != other->bodyColliders_.end())
        return true;
    }
  }
  return false;
}

Shelves* Customer::NearestShelf() const {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager) return nullptr;
  Shelves* best = nullptr;
  float bestDistance = 0;
  for (auto& s : manager->shelves) {
    if (!s) continue;
    float d = glm::distance(s->transform().position(), transform().position());
    if (!best || d < bestDistance) {
      best = s.Get();
      bestDistance = d;
    }
  }
  return best;
}

// The spot to walk to for `target`: the target itself unless it is free-for-all and another
// customer stands on it, then a free one nearby. The choice is kept while the same target is
// asked for and nobody takes the chosen spot before the customer gets there.
glm::vec3 Customer::ChooseSpot(const glm::vec3& target) {
  if (IsZero(target) || (hasOwnSpot_ && SameSpot(target, ownSpot_))) return target;
  if (hasSwap_ && SameSpot(target, swappedFrom_) && (idleWait || !SpotTaken(swappedTo_))) return swappedTo_;
  if (!SpotTaken(target)) return target;
  glm::vec3 chosen = target;
  for (int i = 0; i < 10; ++i) {
    // z drawn before x, one statement each: every compiler draws them in the same order.
    const float dz = Random::Range(-1.0f, 1.0f);
    const float dx = Random::Range(-1.0f, 1.0f);
    glm::vec3 alternative = target + glm::vec3(dx, 0, dz);
    if (!SpotTaken(alternative)) {
      chosen = alternative;
      break;
    }
  }
  swappedFrom_ = target;
  swappedTo_ = chosen;
  hasSwap_ = true;
  return chosen;
}

void Customer::MoveAgent(glm::vec3 target) {
  target = ChooseSpot(target);
  targetPos = target;
  if (IsZero(targetPos)) {
    CustomerManager* manager = CustomerManager::Instance();
    if (Shelves* shelf = NearestShelf(); manager && shelf)
      targetPos = manager->RandomSpotInFrontOf(Random::Range(2.0f, 6.0f), gameObject(), *shelf);
  }
  NavMeshAgent* agent = agent_.Get();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh() || IsZero(targetPos)) return;
  // Compared with what was asked, not with the agent's snapped destination, so a target off the
  // mesh does not ask for a new path every frame.
  if (!hasAsked_ || glm::length(askedDestination_ - targetPos) >= kSpotFail) {
    agent->SetDestination(targetPos);
    askedDestination_ = targetPos;
    hasAsked_ = true;
  }
}

void Customer::FindShelve() {
  if (isFind) return;
  currentInfo = myTargets.front();
  if (badge_) badge_->UpdateVaribles(currentInfo->targetCount, myTargets.front().shelveType);
  if (Leaving()) return;
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager) return;
  const ShelveType wanted = currentInfo->shelveType;
  // Best-stocked first (for a recycle bin the distance decides, the farthest first), store order
  // among equals. Only shelves of the wanted type take part: ranking them alone gives the order
  // they had among all shelves. The lists are reused: a waiting customer asks every frame.
  static std::vector<ShelfOffer> offers;
  static std::vector<Shelves*> offered;
  offers.clear();
  offered.clear();
  for (auto& s : manager->shelves) {
    if (!s || s->shelveType != wanted) continue;
    float rank = s->shelveType == ShelveType::Recycle
                     ? glm::distance(s->transform().position(), transform().position())
                     : static_cast<float>(s->AvaibleCount());
    offers.push_back({rank, OnSale(*s), s->ServesCustomers()});
    offered.push_back(s.Get());
  }
  const int chosen = ChooseShelfForCustomer(offers);
  Shelves* candidate = chosen < 0 ? nullptr : offered[static_cast<size_t>(chosen)];
  const int count = currentInfo->targetCount;
  if (candidate && !candidate->IsEmpty() && !candidate->IsCustomerShopping() && !candidate->filling &&
      candidate->toGettingItemCount() >= count) {
    GetCount += count;
    candidate->SetToGettingItemCount(candidate->toGettingItemCount() - count);
    gettCounts.push_back(count);
    getCountShelve.emplace_back(candidate);
    if (CustomerManager* roster = CustomerManager::Instance()) roster->SetActive(*this, true);
    SetShelves(*candidate);
    isFind = true;
    return;
  }
  // Nothing to reserve: wander once near a shelf of the type and keep asking.
  if (randomSelected) return;
  std::vector<Shelves*> ofType;
  for (auto& s : manager->shelves)
    if (s && s->shelveType == wanted && s->gameObject().activeInHierarchy()) ofType.push_back(s.Get());
  if (ofType.empty()) return;
  Shelves* near = ofType[static_cast<size_t>(Random::Range(0, static_cast<int>(ofType.size())))];
  if (CustomerManager* roster = CustomerManager::Instance())
    targetPos = roster->RandomSpotInFrontOf(Random::Range(1.0f, 6.0f), gameObject(), *near);
  randomSelected = true;
}

void Customer::SetShelves(Shelves& shelf) {
  shelves = shelf;
  takenThisVisit_ = 0;
  Transform* point = shelf.GetShelveCustomerPoint();
  targetCustomerPoint = point;
  holdsPoint_ = point != nullptr;
  if (point) {
    targetPos = point->position();
    ownSpot_ = targetPos;
    hasOwnSpot_ = true;
  }
  StartRoutine(ReachShelvesControl());
}

Routine Customer::ReachShelvesControl() {
  customerStates = CustomerStates::Walking;
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  while (!Arrived()) co_await Wait::NextFrame();
  int needed = currentInfo ? currentInfo->targetCount : 0;
  int taken = 0;
  float landingWaited = 0;  // seconds
  const ShelveType type = myTargets.empty() ? ShelveType::Disable : myTargets.front().shelveType;
  while (needed > 0) {
    if (!shelves || shelves->filling) {
      co_await Wait::NextFrame();
      continue;
    }
    if (auto* counter = dynamic_cast<MeatArea*>(shelves.Get())) {
      // The counter serves one piece at a time, first come first served, and only while its
      // attendant is awake; until then the customer stands and its patience runs.
      Ref<Customer> self(this);
      pieceOnItsWay_ = counter->RayonGetItem(
          [self, type] {
            if (self) self->PieceHandedOver(type);
          },
          *this);
      if (!pieceOnItsWay_) {
        co_await Wait::NextFrame();
        continue;
      }
      // Only `this` is captured: a capture with a destructor inside a co_await expression is
      // destroyed twice by our compiler (g++ 12), which would corrupt the counter's reference count.
      co_await Wait::Until([this] {
        auto* at = dynamic_cast<MeatArea*>(shelves.Get());
        return !pieceOnItsWay_ || !at || !at->Busy();
      });
      if (pieceOnItsWay_) {  // the counter let the piece go without handing it over
        pieceOnItsWay_ = false;
        continue;
      }
      taken = takenThisVisit_;
      needed = (currentInfo ? currentInfo->targetCount : 0) - taken;
      co_await Wait::Seconds(kSecondsPerItem);
      continue;
    }
    if (!dynamic_cast<Automat*>(shelves.Get()) && shelves->Landing() && landingWaited < kLandingWaitSeconds) {
      // The products left are still in the air from a refill: they are on the shelf in a moment.
      landingWaited += Time::deltaTime;
      co_await Wait::NextFrame();
      continue;
    }
    landingWaited = 0;
    if (auto* machine = dynamic_cast<Automat*>(shelves.Get()); machine && !machine->CanSell()) {
      // Its pile is full: the machine sells again once the shopkeeper banks it.
      co_await Wait::NextFrame();
      continue;
    }
    --needed;
    AddPopularity(kItemPopularity);
    if (auto* machine = dynamic_cast<Automat*>(shelves.Get())) {
      // Paid at the machine, item by item, as each work cycle ends (not at the till).
      if (badge_) badge_->UpdateVaribles(needed + 1, type);
      machine->AutomatItem(*this);
      co_await Wait::Seconds(machine->TotalWaitTime() + kStationMargin);
      continue;
    }
    // None on show (cleared meanwhile, or never landed): nothing goes in the basket for it.
    if (!shelves->GetItem()) continue;
    ++TotalGetItem;
    if (badge_) badge_->UpdateVaribles(needed, type);
    if (DirtController* dirt = DirtController::Existing()) dirt->SetDirt();
    ++taken;
    takenThisVisit_ = taken;
    co_await Wait::Seconds(kSecondsPerItem);
  }
  // The visit's end.
  getTotalItems.push_back(taken);
  // The spawn place goes back a little later; the call outlives the customer if need be.
  Ref<Customer> self(this);
  Tweens::DelayedCall(Random::Range(1.0f, 2.0f), [self] {
    if (CustomerSpawn* spawn = CustomerSpawn::Instance()) --spawn->currentCount;
    if (self) self->signalForSpawn = true;
  });
  if (handBascet) handBascet->SetActive(true);
  if (auto* counter = dynamic_cast<MeatArea*>(shelves.Get())) counter->RemoveCustomer(*this);
  if (shelves && targetCustomerPoint) shelves->RemoveCustomerFromShelve(targetCustomerPoint.Get());
  holdsPoint_ = false;
  if (CustomerManager* roster = CustomerManager::Instance()) roster->SetActive(*this, false);
  if (!myTargets.empty()) myTargets.erase(myTargets.begin());
  if (myTargets.empty()) {
    if (badge_) badge_->BuySetImage();
    if (TotalGetItem == 0) {
      // Everything was paid at the stations: nothing to queue for (a till has nothing to charge
      // such a customer, and would stand still while it waited at the front).
      if (happyParticular && stationItems > 0) happyParticular->Play();
      GoExit();
    } else if (CustomerManager* roster = CustomerManager::Instance()) {
      roster->FindCheckOutForCustomer(*this);
    }
  } else {
    randomSelected = false;
    currentInfo.reset();
    isFind = false;
  }
}

void Customer::PieceHandedOver(ShelveType type) {
  if (!pieceOnItsWay_ || Leaving()) {
    // Handed to nobody: the piece left the counter with this customer all the same.
    if (CustomerManager* manager = CustomerManager::Instance()) ++manager->itemsWalkedOut;
    return;
  }
  pieceOnItsWay_ = false;
  ++TotalGetItem;
  ++takenThisVisit_;
  AddPopularity(kItemPopularity);
  if (!currentInfo) {
    Log::Warning("currentInfo null");
    return;
  }
  if (badge_) badge_->UpdateVaribles(currentInfo->targetCount - takenThisVisit_, type);
}

void Customer::SetCheckOut(CheckOut& till) {
  checkOut = till;
  inCheckOut = till;
  StartRoutine(CheckOutRoutine());
  customerStates = CustomerStates::Buy;
}

// Follows the queue up while the customer stands in it. The queue point stays the target until
// the till releases the customer: a customer that let go at the front would keep the stand-in
// spot it took while the one ahead was still leaving, beside the till instead of at it.
Routine Customer::CheckOutRoutine() {
  for (;;) {
    if (!checkOut) co_return;
    MoveToAWorkedTill();
    int index = checkOut->IndexOf(*this);
    if (index < 0 || checkOut->orderTransforms.empty()) co_return;
    size_t point = std::min(static_cast<size_t>(index), checkOut->orderTransforms.size() - 1);
    if (checkOut->orderTransforms[point]) {
      // Its place in the queue is its own; the neighbours stand on theirs.
      targetPos = checkOut->orderTransforms[point]->position();
      ownSpot_ = targetPos;
      hasOwnSpot_ = true;
    }
    co_await Wait::NextFrame();
  }
}

// Nobody serves at this customer's till while another till is served and has room: the customer
// goes over there, as shoppers do when a till opens.
void Customer::MoveToAWorkedTill() {
  if (!checkOut || checkOut->Worked() || !checkOut->InQueue(*this)) return;
  CustomerManager* roster = CustomerManager::Instance();
  CheckOut* served = roster ? roster->WorkedTillFor(*this, checkOut.Get()) : nullptr;
  if (!served) return;
  checkOut->Forget(*this);
  served->AddCustomer(*this);
  checkOut = *served;
  inCheckOut = *served;
}

void Customer::GiveBackReservations() {
  // Items already taken have left the shelf: handing them back too would let later customers
  // reserve, and pay for, products that are not there.
  for (const ReservationReturn& r : ReservationsToGiveBack(gettCounts, getTotalItems, takenThisVisit_)) {
    if (r.visit < getCountShelve.size() && getCountShelve[r.visit])
      getCountShelve[r.visit]->SetToGettingItemCount(getCountShelve[r.visit]->toGettingItemCount() + r.count);
    GetCount -= r.count;
  }
}

void Customer::GoExit() {
  if (!signalForSpawn)
    if (CustomerSpawn* spawn = CustomerSpawn::Instance()) --spawn->currentCount;
  CustomerManager* manager = CustomerManager::Instance();
  if (manager) std::erase_if(manager->insideCustomers, [&](const Ref<Customer>& c) { return !c || c.Get() == this; });
  if (myAnimator) myAnimator->SetTrigger("noidle");
  customerStates = CustomerStates::Exit;
  if (angry && checkOut) checkOut->Forget(*this);
  // A piece still being prepared for it goes back on the counter's display; one that found no
  // free slot there is gone, and counts as taken from the reservation (never as paid).
  if (auto* counter = dynamic_cast<MeatArea*>(shelves.Get())) {
    if (!counter->CancelFor(*this)) ++takenThisVisit_;
    pieceOnItsWay_ = false;
  }
  // A visit cut short still holds its shelf spot; without this the spot would stay taken for good.
  if (holdsPoint_ && shelves && targetCustomerPoint) shelves->RemoveCustomerFromShelve(targetCustomerPoint.Get());
  holdsPoint_ = false;
  glm::vec3 p = transform().position();
  glm::vec3 q = p;
  if (manager) {
    float best = -1;
    for (auto& exit : manager->exits) {
      if (!exit) continue;
      float d = glm::distance(exit->position(), p);
      if (best < 0 || d < best) {
        best = d;
        q = exit->position();
      }
    }
    targetPos = q;
    manager->RemoveCustomer(*this);
  }
  if (removalTimer_) return;
  GiveBackReservations();
  removalTimer_ = true;
  float speed = agent_ ? agent_->speed : 0;
  float seconds = speed > 0 ? glm::distance(p, q) / speed : 0;
  Engine::Instance().scene().Destroy(gameObject(), seconds);
}

void Customer::AddBascet(const TemplateRef& templ) {
  if (!templ) return;
  Transform* body = curPeople ? &curPeople->transform() : &transform();
  Transform* hand = FindDescendant(*body, "Bip01 R Hand");
  if (!hand) hand = body;
  GameObject* item = Instantiate(templ, hand);
  if (!item) return;
  handObj = item;
  Transform& t = item->transform();
  if (templ == plastic) {
    t.SetLocalPosition({-0.343f, -0.048f, -0.034f});
    t.SetLocalEulerAngles({15.546f, -97.614f, -7.521f});
  } else {
    if (auto* renderer = item->GetComponentInChildren<Renderer>(true))
      renderer->material().SetColor("_BaseColor", EvaluateGradient(basketGradiant, Random::Range(0.0f, 1.0f)));
    t.SetLocalPosition({-0.34f, -0.07f, -0.06f});
    t.SetLocalEulerAngles({252.771f, -251.388f, -205.198f});
    t.SetLocalScale(glm::vec3(0.62f));
  }
  item->SetActive(true);
  Transform* products = FindDescendant(t, "Products");
  handBascet = products ? &products->gameObject() : item;
}

void Customer::Describe(nlohmann::json& out) const {
  static const char* kStates[] = {"Walking", "Idle", "Shopping", "Buy", "Exit"};
  out["customer"] = {{"state", kStates[static_cast<int>(customerStates)]},
                     {"taken", TotalGetItem},
                     {"stationItems", stationItems},
                     {"reserved", GetCount},
                     {"left", myTargets.size()},
                     {"waitTime", waitTime},
                     {"standing", idleWait},
                     {"stalled", standingStill_},
                     {"stillSeconds", progress_.stillSeconds()},
                     {"target", {targetPos.x, targetPos.y, targetPos.z}}};
}

}  // namespace grocer

using grocer::Customer;
GROCER_COMPONENT(Customer, t) {
  t.Field("happyParticular", &Customer::happyParticular);
  t.Field("angryParticular", &Customer::angryParticular);
  t.Field("people", &Customer::people);
  t.Field("bascet", &Customer::bascet);
  t.Field("plastic", &Customer::plastic);
  t.Field("maxWaitTime", &Customer::maxWaitTime);
  t.Field("basketGradiant", &Customer::basketGradiant);
  t.Field("maxPosControl", &Customer::maxPosControl);
  t.Field("bodyScaleSpread", &Customer::bodyScaleSpread);
}
