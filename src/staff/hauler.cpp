/*
 * Moves crates from the delivery area to shelves that need stock, as a chain of routines.
 * CrateSearch finds a crate and starts Pickup; AfterPickup then goes for another crate or starts
 * ShelfSearch, which hands the chosen shelf to ShelfReach and ProductTransfer. FinishFill goes on
 * to the next shelf while crates are left, or ends the trip and begins again at home. Update runs
 * beside the chain, keeps the agent on its way to targetPos and counts down to sleep. The two
 * sides share the flags targetFound, holdingProduct, transferring and sleep, so a step that ends
 * early has to leave them right for the next one.
 */
#include "staff/hauler.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "expansion/shelve_unlock_area.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "products/vehicle_product_manager.h"
#include "staff/hauler_rules.h"
#include "staff/workers_manager.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

namespace {
// Gives null without a manager, so callers test the result and fall back to a default.
template <class T>
T* FindUpgrade() {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  return upgrades ? upgrades->GetUpgrade<T>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void Hauler::Awake() {
  Worker::Awake();
  ChangeSleepTime();
  if (auto* energy = FindUpgrade<HaulerEnergyUpgrade>()) energy->OnUpgrade.Add(this, &Hauler::ChangeSleepTime);
  OnSleep().Add(this, &Hauler::Sleep);
}

// A hauler that already has crates in its stack goes straight to the shelves; one with empty hands
// looks for crates.
void Hauler::Start() {
  if (!vehicleProductManager) vehicleProductManager = VehicleProductManager::Instance();
  if (Unlocked()) {
    if (!stackObjects) stackObjects = gameObject().GetComponentInChildren<StackObjects>(true);
    if (Held() > 0) CarryOn();
    else ActivateHauler();
  }
  SetMovementSpeed();
  if (auto* speed = FindUpgrade<HaulerSpeedUpgrade>())
    speed->OnUpgrade.Add([self = Ref<Hauler>(this)] {
      if (self) self->SetMovementSpeed();
    });
}

// The argument is unused: the speed comes from the upgrade. Without one, movementSpeed keeps its
// value and is still handed to the agent.
void Hauler::SetMovementSpeed(float) {
  if (auto* speed = FindUpgrade<HaulerSpeedUpgrade>()) movementSpeed = speed->CurrentValue();
  if (agent) agent->speed = movementSpeed;
}

void Hauler::ChangeSleepTime() {
  auto* energy = FindUpgrade<HaulerEnergyUpgrade>();
  DrawSleepTime(energy ? energy->CurrentValue() : kFallbackEnergy);
}

// Home is the parent's position, not a stored point; a hauler without a parent is at home wherever
// it stands.
glm::vec3 Hauler::Home() const {
  const Transform* zone = transform().parent();
  return zone ? zone->position() : transform().position();
}

int Hauler::Capacity() const {
  auto* capacity = FindUpgrade<HaulerCapacityUpgrade>();
  return HaulerCapacity(capacity ? capacity->Level() : 0);
}

int Hauler::Held() const { return stackObjects ? stackObjects->Count() : 0; }

// ---------------------------------------------------------------------------------------------
// Walking

glm::vec3 Hauler::RandomNavmeshLocation(float radius) const {
  // The random point may hang above or below the floor, so it is snapped to the mesh within the
  // same radius. When nothing is found the hauler's own position is returned, which amounts to
  // staying put.
  const glm::vec3 candidate = Home() + Random::InsideUnitSphere() * radius;
  NavMeshHit hit;
  if (NavMesh::SamplePosition(candidate, radius, NavMesh::AllAreas, hit)) return hit.position;
  return transform().position();
}

// Update calls this every frame with the current targetPos, so the early return for an unchanged
// destination keeps the agent from being sent again and again. The comparisons use squared
// distances, and so must kSameDestination.
void Hauler::MyMoveAgent(const glm::vec3& targetPosNew) {
  targetPos = targetPosNew;
  // An unset target (the origin, on a floor at height 0) means home.
  const glm::vec3 unset(0, transform().position().y, 0);
  if (glm::dot(targetPos - unset, targetPos - unset) < kSameDestination) targetPos = RandomNavmeshLocation(kHomeRadius);
  if (!agent) return;
  const glm::vec3 d = agent->destination() - targetPos;
  if (glm::dot(d, d) < kSameDestination) return;
  NavMeshHit hit;
  // With no mesh within one unit of the target the agent keeps the destination it had.
  if (targetFloor_.Sample(targetPos, 1, NavMesh::AllAreas, hit)) agent->SetDestination(hit.position);
}

// A pending path counts as not arrived, because the remaining distance does not yet speak for the
// new destination. With a path the agent must also have nearly stopped; without one the distance
// alone decides.
bool Hauler::HasAgentReachedDestination() const {
  if (!agent || !agent->isOnNavMesh() || agent->pathPending()) return false;
  if (agent->remainingDistance() > agent->stoppingDistance) return false;
  if (agent->hasPath()) {
    const glm::vec3 v = agent->velocity();
    return glm::dot(v, v) <= kStillSpeedSquared;
  }
  return true;
}

void Hauler::Update() {
  if (sleep) return;
  // A hauler never falls asleep with crates in its hands.
  if (!holdingProduct) AwakeStep();
  // Tested a second time because the hauler may have fallen asleep in AwakeStep just above.
  if (sleep || !Unlocked()) return;
  MyMoveAgent(targetPos);
  if (HasAgentReachedDestination()) {
    idleWait = true;
    haulerStates = HaulerStates::Idle;
    if (myAnimator) myAnimator->SetTrigger("idle");
    return;
  }
  idleWait = false;
  // Someone else began to fill the shelf it is walking to: start over. Its own fill is no reason.
  if (holdingProduct && !transferring && targetShelve && targetShelve->filling) {
    // Stopping the routines first ends the ShelfReach under way, which would otherwise go on to
    // fill the old shelf beside the new search.
    StopAllRoutines();
    targetShelve = nullptr;
    StartShelfSearch();
    return;
  }
  haulerStates = targetFound ? HaulerStates::RandomRunning : HaulerStates::FindCreateRun;
  if (myAnimator) myAnimator->SetTrigger("running");
}

// Takes up a trip with crates already in the stack. It sets the flag and the animation that Pickup
// would have set, then joins the chain at the shelf search.
void Hauler::CarryOn() {
  if (!Unlocked()) return;
  if (!stackObjects) stackObjects = gameObject().GetComponentInChildren<StackObjects>(true);
  if (Held() == 0) return;
  holdingProduct = true;
  if (myAnimator) myAnimator->SetTrigger("withbox");
  StartShelfSearch();
}

void Hauler::ActivateHauler() {
  MyMoveAgent(RandomNavmeshLocation(kHomeRadius));
  StartCrateSearch();
}

// ---------------------------------------------------------------------------------------------
// Crates

void Hauler::StartCrateSearch() {
  // One look-out at a time, so a crate is never fetched twice.
  StopRoutine(crateSearch_);
  crateSearch_ = StartRoutine(CrateSearch());
}

// The loop runs only while targetFound is false, so whoever restarts the search must clear the
// flag first. The random wait comes before the first look too. A sleeping hauler keeps the routine
// alive but looks at nothing. The first crate in the order of the spots is taken, and Pickup
// carries on as a routine of its own while this one ends.
Routine Hauler::CrateSearch() {
  while (!targetFound) {
    co_await Wait::Seconds(Random::Range(kSearchMin, kSearchMax));
    if (sleep) continue;
    crates.clear();
    if (vehicleProductManager)
      for (const Ref<Poses>& spot : vehicleProductManager->productsPos)
        if (spot && !spot->isEmpty && spot->currentCreat) crates.push_back(spot->currentCreat);
    if (crates.empty()) continue;
    targetFound = true;
    StartRoutine(Pickup(crates.front()));
  }
}

// The link must hold both ways: the crate's parent is a spot, and that spot still names this
// crate. A crate that was taken away or replaced fails one of the two.
bool Hauler::CrateOnDeliveryPosition(const Crate& crate) const {
  const Transform* spot = crate.transform().parent();
  const Poses* pose = spot ? spot->gameObject().GetComponent<Poses>() : nullptr;
  return pose && !pose->isEmpty && pose->currentCreat.Get() == &crate;
}

// Unset spots count as empty, and so does the whole area when there is no manager.
bool Hauler::DeliveryAreaEmpty() const {
  if (!vehicleProductManager) return true;
  return std::all_of(vehicleProductManager->productsPos.begin(), vehicleProductManager->productsPos.end(),
                     [](const Ref<Poses>& spot) { return !spot || spot->isEmpty; });
}

// Turns on the level only, at kTurnRate degrees per second. A direction with no level part has
// nothing to face and could not be normalized, so it returns at once.
Routine Hauler::TurnToFace(glm::vec3 direction) {
  direction.y = 0;
  if (glm::dot(direction, direction) < 1e-12f) co_return;
  const glm::quat facing = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
  while (FlatAngleDegrees(transform().forward(), direction) > kFacing) {
    const float step = glm::radians(kTurnRate) * Time::deltaTime;
    const glm::quat now = transform().rotation();
    const float angle = glm::angle(glm::inverse(now) * facing);
    // The last step lands exactly on the goal, and an angle of zero never becomes a divisor. With
    // 30 degrees left and a step of 6, slerp moves a fifth of the way.
    transform().SetRotation(angle <= step ? facing : glm::slerp(now, facing, step / angle));
    co_await Wait::NextFrame();
  }
}

// It takes crates from where it stands, at home: it does not walk up to them.
Routine Hauler::Pickup(Ref<Crate> crate) {
  if (!crate) co_return;
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  co_await Wait::Until([this] { return !sleep && HasAgentReachedDestination(); });
  if (!crate) co_return;
  // The crate may have gone during the wait. The flag is cleared before ActivateHauler, or the new
  // CrateSearch would end without looking.
  if (!CrateOnDeliveryPosition(*crate)) {
    targetFound = false;
    ActivateHauler();
    co_return;
  }
  co_await TurnToFace(-crate->transform().forward());
  if (!crate) co_return;
  // Taken by someone else while it turned.
  if (!CrateOnDeliveryPosition(*crate) || !stackObjects) {
    targetFound = false;
    ActivateHauler();
    co_return;
  }
  // Cleared now so that AfterPickup can start another CrateSearch.
  targetFound = false;
  if (myAnimator) myAnimator->SetTrigger("withbox");
  stackObjects->GetObject(crate.Get());
  // A carried crate must no longer collide with things or set off triggers on the way.
  for (Collider* c : crate->gameObject().GetComponents<Collider>()) c->SetEnabled(false);
  // From here on Update skips AwakeStep, so the hauler stays awake until the trip ends.
  holdingProduct = true;
  // Counted before the pause, so AfterPickup compares the capacity with the load right after this
  // pickup.
  const int held = Held();
  co_await Wait::Seconds(kAfterPickup);
  AfterPickup(held);
}

// With a capacity of 3, a load of 2 and crates still waiting, it fetches a third; at 3 it leaves
// for the shelves. When the area is empty it goes with what it has, or home if the stack was
// emptied during the pause.
void Hauler::AfterPickup(int held) {
  if (DeliveryAreaEmpty()) {
    if (Held() == 0) ActivateHauler();
    else StartShelfSearch();
  } else if (held < Capacity()) {
    StartCrateSearch();
  } else {
    StartShelfSearch();
  }
}

// ---------------------------------------------------------------------------------------------
// Shelves

void Hauler::StartShelfSearch() {
  // Ends the previous search first, as several steps can ask for one and two would each pick a
  // shelf.
  StopRoutine(shelfSearch_);
  shelfSearch_ = StartRoutine(ShelfSearch());
}

Routine Hauler::ShelfSearch() {
  targetShelve = nullptr;
  Shelves* chosen = nullptr;
  // Filled afresh every frame of the search, in the same storage.
  std::vector<Shelves*> list;
  // Runs in step with list: both skip unset shelves, so an index into needs is also an index into
  // list.
  std::vector<ShelfNeed> needs;
  for (;;) {
    list.clear();
    needs.clear();
    if (ShelvesManager* manager = ShelvesManager::Instance())
      for (const Ref<Shelves>& s : manager->shelves) {
        if (!s) continue;
        list.push_back(s.Get());
        ShelfNeed need{s->gameObject().activeInHierarchy(), true,           s->filling,
                       s->AvaibleCount(),                   s->SlotCount(), s->IsCustomerShopping()};
        // The purchase zone (a climb up the hierarchy) is looked up only for a shelf that would
        // need a hauler if bought: the rule asks for every condition, so the choice is the same.
        if (ShelfNeedsHauler(need)) {
          const ShelveUnlockArea* zone = s->GetComponentInParent<ShelveUnlockArea>();
          need.bought = !zone || zone->Unlocked();
        }
        needs.push_back(need);
      }
    // Asleep, the search goes on frame by frame but chooses nothing.
    const int pick = sleep ? -1 : ChooseShelfForHauler(needs);
    if (pick >= 0) {
      chosen = list[static_cast<size_t>(pick)];
      break;
    }
    // The flag lets the order to wander go out once instead of picking a new spot on every frame
    // of the search.
    if (!random && !sleep) {
      MyMoveAgent(RandomNavmeshLocation(kWanderRadius));
      random = true;
    }
    co_await Wait::NextFrame();
  }
  // No wait lies between the choice and the end of this routine, so a raw pointer will do.
  // ShelfReach does wait, and gets a Ref it can test.
  targetShelve = chosen;
  Transform* nearest = nullptr;
  float best = 0;
  for (const CustomerPoints& p : chosen->customerPoints) {
    if (!p.point) continue;
    const float d = glm::distance(p.point->position(), transform().position());
    if (!nearest || d < best) nearest = p.point.Get(), best = d;
  }
  // A shelf without customer points is no place to stand: the hauler keeps its crates.
  if (!nearest) co_return;
  targetCustomerPoint = nearest;
  // The goal is one unit in front of the point plus a random offset of up to one unit, so haulers
  // sent to the same point do not all aim for one spot.
  MyMoveAgent(nearest->position() + nearest->forward() + Random::InsideUnitSphere());
  haulerStates = HaulerStates::FindShelfRun;
  StartRoutine(ShelfReach(Ref<Shelves>(chosen)));
}

Routine Hauler::ShelfReach(Ref<Shelves> shelf) {
  if (!shelf) {
    Log::Error("Target shelf is null!");
    co_return;
  }
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  // Shoppers crowding the shelf can keep the hauler from its spot for good: after a while it fills
  // from where it stands (the products fly there anyway).
  float walked = 0;
  // Time asleep does not count towards the patience. The counter is captured by reference and
  // lives in this routine's frame, which outlasts the wait.
  co_await Wait::Until([this, &walked] {
    if (!sleep) walked += Time::deltaTime;
    return !sleep && (HasAgentReachedDestination() || walked >= kReachPatience);
  });
  if (!shelf) {
    Log::Error("Target shelf is null!");
    StartShelfSearch();
    co_return;
  }
  if (targetCustomerPoint) co_await TurnToFace(-targetCustomerPoint->forward());
  // Stocked again meanwhile (by the shopkeeper): on to the next shelf that needs it.
  if (!ProductTransfer(shelf.Get()) && holdingProduct && !transferring) StartShelfSearch();
}

// Uses one crate to fill every missing place, a place being missing while its item is inactive. It
// returns true only when a fill has begun; FinishFill then ends it later.
bool Hauler::ProductTransfer(Shelves* shelve) {
  if (!shelve || shelve->baseItemList.empty()) return false;
  std::vector<Ref<Transform>> missing;
  for (const Ref<Transform>& item : shelve->baseItemList)
    if (item && !item->gameObject().activeSelf()) missing.push_back(item);
  if (missing.empty() || shelve->filling) return false;
  Crate* top = stackObjects ? stackObjects->TopCrate() : nullptr;
  if (!top) {
    // Nothing left to fill with (the crates went elsewhere): the trip is over.
    EndTrip();
    // EndTrip has cleared holdingProduct, which keeps ShelfReach from starting a shelf search on
    // this false.
    return false;
  }
  // Claims the shelf: a second ProductTransfer on it returns false until FinishFill clears the
  // mark.
  shelve->filling = true;
  top->OpenCrate();
  // Adds the open places to what is already on its way: 10 slots with 4 filled and none expected
  // gives 6.
  shelve->SetToGettingItemCount(shelve->toGettingItemCount() + shelve->SlotCount() - shelve->AvaibleCount());
  // Marks the fill as the hauler's own, so Update does not abandon the shelf and WakeUpKind does
  // not start over.
  transferring = true;
  for (size_t i = 0; i < missing.size(); ++i) {
    // Added to the shelf at once, while the item itself appears only when its flying copy lands.
    shelve->AddItem(missing[i].Get());
    Ref<Transform> item = missing[i];
    // Tweens, not routines: a restart of the hauler's routines must not leave a product saved as
    // stocked and never shown.
    Tweens::DelayedCall(kProductStagger * static_cast<float>(i), [this, item] { LaunchProduct(item); }).SetLink(*this);
  }
  if (stackObjects->RemoveCreate(top)) ++cratesEmptied;
  Ref<Shelves> filled(shelve);
  // Comes one stagger after the last launch: with 5 items the launches are at 0 to 4 staggers and
  // this at 5. It does not wait for the copies to land.
  Tweens::DelayedCall(kProductStagger * static_cast<float>(missing.size()), [this, filled] { FinishFill(filled); })
      .SetLink(*this);
  return true;
}

// A copy makes the flight while the real item stays hidden on the shelf until the landing.
void Hauler::LaunchProduct(Ref<Transform> item) {
  if (!item || !stackObjects) return;
  GameObject* copy = Instantiate(item->gameObject());
  if (!copy) return;
  copy->transform().SetPosition(stackObjects->transform().position());
  copy->transform().SetRotation(glm::quat(1, 0, 0, 0));
  // The item's world scale becomes the copy's local scale, so the copy looks the same size without
  // the shelf's parents above it.
  copy->transform().SetLocalScale(item->lossyScale());
  // The copy was made from an inactive item and starts out inactive as well.
  copy->SetActive(true);
  Ref<GameObject> flying(copy);
  Tweens::Jump(copy->transform(), item->position(), kProductJumpHeight, 1, kProductJumpSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([item, flying] {
        if (item) item->gameObject().SetActive(true);
        if (flying) {
          Tweens::Kill(flying->transform());
          flying->scene().Destroy(*flying.Get());
        }
      });
}

// The next step is chosen before transferring and filling are cleared, so listeners of itemAdded
// still see the shelf as being filled.
void Hauler::FinishFill(Ref<Shelves> shelf) {
  if (stackObjects) stackObjects->KillCrate();
  ++filled_;
  if (Held() > 0) StartShelfSearch();
  else EndTrip();
  if (shelf) shelf->itemAdded.Invoke();
  transferring = false;
  if (shelf) shelf->filling = false;
}

// Drops whatever is still in the stack and resets the flags before ActivateHauler, whose crate
// search needs targetFound to be false.
void Hauler::EndTrip() {
  if (stackObjects) cratesDropped += stackObjects->DropAll();
  if (myAnimator) myAnimator->SetTrigger("withoutbox");
  holdingProduct = false;
  targetFound = false;
  targetShelve = nullptr;
  ActivateHauler();
}

// ---------------------------------------------------------------------------------------------
// Sleep

void Hauler::Sleep() {
  if (myAnimator) {
    myAnimator->SetBool("carrying", holdingProduct);
    myAnimator->SetTrigger("sleep");
  }
  // The routines are not stopped here: the searches, Pickup and ShelfReach test sleep in their
  // waits and hold still until WakeUpKind.
  if (agent) agent->isStopped = true;
  sleep = true;
  ShowSleeping(true);
}

void Hauler::WakeUpKind() {
  if (myAnimator) {
    myAnimator->SetBool("carrying", holdingProduct);
    myAnimator->SetTrigger("wakeUp");
  }
  if (agent) agent->isStopped = false;
  currentSleep = 0;
  sleep = false;
  ShowSleeping(false);
  if (transferring) return;  // the fill carries on by itself
  // Whatever was under way starts over: home for crates, or on to a shelf with the ones it holds.
  StopAllRoutines();
  // A Pickup that was just stopped may have left this set, which would end the new crate search at
  // once.
  targetFound = false;
  if (holdingProduct) StartShelfSearch();
  else ActivateHauler();
}

void Hauler::Describe(nlohmann::json& out) const {
  Worker::Describe(out);
  out["hauler"] = {{"state", static_cast<int>(haulerStates)},
                   {"crates", Held()},
                   {"holding", holdingProduct},
                   {"filled", filled_}};
}

}  // namespace grocer

using grocer::Hauler;
GROCER_COMPONENT(Hauler, t) {
  t.Inherit("Worker");
  t.Field("vehicleProductManager", &Hauler::vehicleProductManager);
  t.Field("stackObjects", &Hauler::stackObjects);
  // Registered by name next to the fields, so it can be looked up without the C++ type.
  t.Method("ActivateHauler", &Hauler::ActivateHauler);
}
