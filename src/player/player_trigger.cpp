#include "player/player_trigger.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "ads/reward_obj.h"
#include "ads/reward_offer.h"
#include "cleaning/mop_area.h"
#include "customers/bascet.h"
#include "customers/popularity_control.h"
#include "expansion/buy_trigger.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/component_type.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/transform_tweens.h"
#include "player/bascet_stack.h"
#include "player/carry_capacity.h"
#include "player/player_movement.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "products/shelves.h"
#include "staff/worker.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

// A shelf missing a single product is refused; the refill would use up a whole crate for it.
bool PlayerMayRefill(int emptySlots, bool shelfFilling, bool transferring) {
  return emptySlots >= 2 && !shelfFilling && !transferring;
}

// Lets every second request through, given a count that starts at 0: the first call only raises it
// to 1, the second plays and resets it. Each sound played raises the pitch by 0.005 until
// soundVolume reaches about 3; from a soundVolume of 0.1 the next pitch is 1.105. A refused
// request leaves pitch and soundVolume as they were.
bool ThrottleSound(int& soundCount, float& soundVolume, float& pitch) {
  const int before = soundCount++;
  if (before != 1) return false;
  if (soundVolume < 3) soundVolume += 0.005f;
  pitch = soundVolume + 1;
  soundCount = 0;
  return true;
}

bool PlayerMayWake(bool workerAsleep, bool alreadyWaking) { return workerAsleep && !alreadyWaking; }

void PlayerTrigger::Start() {
  if (!stackObjects) stackObjects = gameObject().GetComponentInChildren<StackObjects>(true);
  if (!bascetStack) bascetStack = gameObject().GetComponentInChildren<BascetStack>(true);
  if (!myAnimator) myAnimator = gameObject().GetComponentInChildren<Animator>(true);
  if (!source) source = GetComponent<AudioSource>();
  if (!capacityUpgrade)
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) capacityUpgrade = upgrades->GetUpgrade<CapacityUpgrade>();
}

// Stopping on a reward object and lifting the finger opens its offer; a touch released while
// running over it opens nothing.
void PlayerTrigger::Update() {
  if (!rewardObj || RewardOffer::Current().IsOpen() || !Input::GetMouseButtonUp(0)) return;
  const PlayerMovement* movement = GetComponent<PlayerMovement>();
  // Without a PlayerMovement the stick counts as at rest, so the touch alone opens the offer.
  const float deflection = movement ? glm::length(movement->StickValue()) : 0;
  if (deflection > kRewardTouchDeflection) return;
  rewardObj->ActiveObj();
}

// Without the upgrade the level is 0, which still lets the player take one crate or one basket
// into empty hands.
int PlayerTrigger::CapacityLevel() const { return capacityUpgrade ? capacityUpgrade->Level() : 0; }

void PlayerTrigger::OnTriggerEnter(Collider& other) { ZoneEntered(other.gameObject()); }
void PlayerTrigger::OnTriggerStay(Collider& other) { ZoneStayed(other.gameObject()); }
void PlayerTrigger::OnTriggerExit(Collider& other) { ZoneExited(other.gameObject()); }

// The reactions, in the order they are tested for each zone entered. Reward objects and workers
// come first, purchase zones before shelves and the mop stand last.
void PlayerTrigger::ZoneEntered(GameObject& zone) {
  // No return here: the same object may also match one of the tests below.
  if (RewardObj* reward = zone.GetComponentInParent<RewardObj>()) rewardObj = reward;
  if (Worker* worker = zone.GetComponent<Worker>()) {
    if (PlayerMayWake(worker->sleep, waking_.Get() == worker)) WakeWorker(*worker);
    return;
  }
  if (zone.CompareTag("Crate")) {
    if (holdingBascet || holdingMop) return;
    // Set before PickUpCrate decides. From level 0 up, the capacity test refuses only when the
    // stack already holds a crate, so the flag holds either way.
    holdingCrate = true;
    if (Crate* crate = zone.GetComponentInParent<Crate>()) PickUpCrate(*crate);
    return;
  }
  if (Bascet* bascet = zone.GetComponent<Bascet>()) {
    if (holdingCrate || holdingMop) return;
    // Only a basket taken fills the hands. One refused while the last one still hops onto the
    // basket return would leave the player "holding" an empty stack that no return takes back.
    if (PickUpBascet(*bascet)) holdingBascet = true;
    return;
  }
  if (BuyTrigger* purchase = zone.GetComponent<BuyTrigger>()) PurchaseZoneEnter(*purchase);
  if (Shelves* shelf = zone.GetComponentInParent<Shelves>())
    if (ShelveUnlockArea* area = shelf->GetComponentInParent<ShelveUnlockArea>()) ShelfEnter(*area, *shelf);
  if (MopArea* stand = zone.GetComponent<MopArea>())
    if (!holdingBascet && !holdingCrate) stand->Enter();
}

// A shopkeeper who waits at a shelf with a crate stocks it as soon as it is short, without
// stepping out and back in.
void PlayerTrigger::ZoneStayed(GameObject& zone) {
  if (!holdingCrate || transferring) return;
  if (Shelves* shelf = zone.GetComponentInParent<Shelves>(); shelf && !shelf->filling)
    if (shelf->GetComponentInParent<ShelveUnlockArea>()) Refill(*shelf);
}

void PlayerTrigger::ZoneExited(GameObject& zone) {
  // Reward zones can overlap, so leaving one must not forget another that was entered since.
  if (RewardObj* reward = zone.GetComponentInParent<RewardObj>(); reward && reward == rewardObj.Get()) rewardObj = nullptr;
  if (MopArea* stand = zone.GetComponent<MopArea>()) stand->Exit();
  if (BuyTrigger* purchase = zone.GetComponent<BuyTrigger>()) PurchaseZoneExit(*purchase);
  // Leaving only undoes the marker's pulse; a refill already started runs on to its end.
  if (Shelves* shelf = zone.GetComponentInParent<Shelves>())
    if (ShelveUnlockArea* area = shelf->GetComponentInParent<ShelveUnlockArea>()) PulseMarker(*area, -kMarkerPulse);
}

// Turns to the worker, then slaps. The three inner timers all count from the slap: the hit shows
// after one step, the worker wakes after two, and the player walks again after kWakeHoldSeconds.
void PlayerTrigger::WakeWorker(Worker& worker) {
  waking_ = &worker;
  PlayerMovement* movement = GetComponent<PlayerMovement>();
  if (movement) {
    movement->movementActive = false;
    // Cleared together with the animator's flag: if it stayed set, UpdateAnimation would take the
    // run as still going and not start the animation again for a player who keeps the stick held.
    movement->isRunning = false;
  }
  if (myAnimator) myAnimator->SetBool("running", false);
  glm::vec3 toWorker = worker.transform().position() - transform().position();
  // Flattened so the player turns without tilting. The length test below skips the turn when both
  // stand on the same spot, where normalising would divide by zero.
  toWorker.y = 0;
  if (glm::length(toWorker) > 1e-4f)
    Tweens::Rotate(transform(), glm::quatLookAtLH(glm::normalize(toWorker), glm::vec3(0, 1, 0)), kWakeTurnSeconds);
  Ref<Worker> target(worker);
  Ref<PlayerMovement> walker(movement);
  Tweens::DelayedCall(kWakeTurnSeconds, [this, target, walker] {
    if (myAnimator) myAnimator->SetTrigger("slap");
    Tweens::DelayedCall(kWakeStepSeconds, [target] {
      if (!target) return;
      if (target->myAnimator) target->myAnimator->SetTrigger("hit");
      if (target->getHitParticle) target->getHitParticle->Play();
    }).SetLink(*this);
    Tweens::DelayedCall(2 * kWakeStepSeconds, [this, target] {
      if (target) {
        target->WakeUp();
        ++workersWoken;
      }
      // Released even if the worker has gone meanwhile.
      waking_ = nullptr;
    }).SetLink(*this);
    Tweens::DelayedCall(kWakeHoldSeconds, [walker] {
      if (walker) walker->movementActive = true;
    }).SetLink(*this);
  }).SetLink(*this);
}

// Sets only the flag and the pose; the stack must be filled by the caller. The animator is looked
// up here too, so this works before Start has run.
void PlayerTrigger::CarryRestoredCrates() {
  holdingCrate = true;
  if (!myAnimator) myAnimator = gameObject().GetComponentInChildren<Animator>(true);
  if (myAnimator) myAnimator->SetTrigger("withbox");
}

void PlayerTrigger::PickUpCrate(Crate& crate) {
  if (!stackObjects) return;
  if (!PlayerMayTakeCrate(stackObjects->Count(), CapacityLevel(), CapacityBoost())) return;
  stackObjects->GetObject(&crate);
  PlaySound(takeCrateClip, kTakeCrateVolume);
  // Carried, the crate is no zone any more.
  for (Collider* collider : crate.gameObject().GetComponents<Collider>()) collider->SetEnabled(false);
  Haptics::Play(HapticPulse::Soft);
  if (myAnimator) myAnimator->SetTrigger("withbox");
}

// Returns true only when the basket went onto the stack; ZoneEntered sets holdingBascet from that.
bool PlayerTrigger::PickUpBascet(Bascet& bascet) {
  if (!bascetStack) return false;
  if (!PlayerMayTakeBascet(bascetStack->Count(), CapacityLevel())) return false;
  bascetStack->GetObject(&bascet);
  PlaySound(takeCrateClip, kTakeCrateVolume);
  for (Collider* collider : bascet.gameObject().GetComponents<Collider>()) collider->SetEnabled(false);
  Haptics::Play(HapticPulse::Soft);
  if (myAnimator) myAnimator->SetTrigger("withbox");
  return true;
}

void PlayerTrigger::ShelfEnter(ShelveUnlockArea& zone, Shelves& shelf) {
  PulseMarker(zone, kMarkerPulse);
  // Tried once per entry: a shelf refused because another refill is running is not tried again
  // while the player stands there.
  if (holdingCrate) Refill(shelf);
}

void PlayerTrigger::PulseMarker(ShelveUnlockArea& zone, float by) {
  if (!zone.fillArea) return;
  Transform& marker = zone.fillArea->transform();
  // A pulse still running ends where it was going before the next starts from there, so quick
  // steps on and off never shrink the marker below its size.
  Tweens::Complete(marker);
  // The change is relative, so entering and leaving cancel out: with `by` at 0.2, a scale of 1
  // grows to 1.2 and returns to 1.
  Tweens::Scale(marker, by, kMarkerSeconds).SetRelative().SetEase(Ease::InOutSine);
}

// Starts filling every empty slot from the top crate and returns at once; timers do the rest. With
// three empty slots the launches come at 0, 1 and 2 staggers, and FinishRefill at 3. Returns
// false, with nothing changed, when the refill is refused or there is no crate.
bool PlayerTrigger::Refill(Shelves& shelf) {
  std::vector<Transform*> empty = shelf.EmptySlots();
  Crate* top = stackObjects ? stackObjects->TopCrate() : nullptr;
  if (!PlayerMayRefill(static_cast<int>(empty.size()), shelf.filling, transferring) || !top) return false;
  shelf.filling = true;
  top->OpenCrate();
  // Customers may reserve the incoming products at once.
  shelf.SetToGettingItemCount(shelf.toGettingItemCount() + shelf.SlotCount() - shelf.AvaibleCount());
  // Read once and passed to each launch, so the products of one refill share an arc height even if
  // the stack changes meanwhile.
  const int heightFactor = top->transform().GetSiblingIndex();
  for (size_t i = 0; i < empty.size(); ++i) {
    transferring = true;
    // Each slot is added to the shelf now, before its product flies; its object is shown only when
    // the copy lands.
    shelf.AddItem(empty[i]);
    ++top->fakeCount;
    Ref<Transform> slot(empty[i]);
    if (i == 0) {
      LaunchProduct(slot, heightFactor);
      continue;
    }
    Tweens::DelayedCall(kProductStagger * static_cast<float>(i), [this, slot, heightFactor] {
      LaunchProduct(slot, heightFactor);
    }).SetLink(*this);
  }
  // Held as Refs because either may be gone when the timer fires. FinishRefill then gets null for
  // it and still clears `transferring`.
  Ref<Shelves> refilled(&shelf);
  Ref<Crate> opened(top);
  Tweens::DelayedCall(kProductStagger * static_cast<float>(empty.size()), [this, refilled, opened] {
    FinishRefill(refilled.Get(), opened.Get());
  }).SetLink(*this);
  return true;
}

// A copy of the slot's product leaves the top of the stack and lands on the slot, which then
// shows its own product.
void PlayerTrigger::LaunchProduct(Ref<Transform> slot, int heightFactor) {
  if (!slot || !stackObjects) return;
  GameObject* copy = Instantiate(slot->gameObject());
  if (!copy) return;
  copy->transform().SetPosition(stackObjects->transform().position());
  copy->transform().SetRotation(glm::quat(1, 0, 0, 0));
  // Includes the scale of the slot's parents, which the local scale alone would leave out.
  copy->transform().SetLocalScale(slot->lossyScale());
  copy->SetActive(true);
  Haptics::Play(HapticPulse::Rigid);
  PlayThrottledSound(putObjectClip, 1);
  Ref<GameObject> flying(copy);
  Tweens::Jump(copy->transform(), slot->position(), static_cast<float>(heightFactor + 1) * kProductJumpStep, 1,
               kProductJumpSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([slot, flying] {
        // Popularity rises on landing, once per product, even if the slot has gone by then.
        if (PopularityControl* popularity = PopularityControl::Instance())
          popularity->SetPopularityValue(popularity->PopularityValue() + kPopularityPerProduct);
        if (slot) slot->gameObject().SetActive(true);
        if (flying) flying->scene().Destroy(*flying.Get());
      });
}

void PlayerTrigger::FinishRefill(Shelves* shelf, Crate* opened) {
  // The crate is used up whole, however many slots it filled. It is the one opened for this
  // refill: a crate picked up meanwhile sits above it and is still on its hop onto the stack.
  if (stackObjects && opened && stackObjects->RemoveCreate(opened)) {
    ++cratesEmptied;
    stackObjects->KillCrate();
  }
  // With crates left on the stack, the flags and the carrying pose stay, and the next shelf can be
  // filled.
  if (!stackObjects || stackObjects->Count() == 0) {
    if (myAnimator) myAnimator->SetTrigger("withoutbox");
    holdingCrate = holdingBascet = holdingMop = false;
  }
  // Called while `transferring` is still set, so a listener that asks for another refill right
  // away is refused.
  if (shelf) shelf->itemAdded.Invoke();
  transferring = false;
  if (shelf) {
    shelf->HappyEmoji();
    shelf->filling = false;
  }
  // Ends the climb in pitch that the throttled sounds built up, so a crate picked up next sounds
  // at normal pitch. The source keeps its own copy and is reset as well.
  pitch = 1;
  if (source) source->pitch = 1;
}

// The count and the climbing pitch are shared by all clips played through here, product landings
// and flying notes alike. The result tells FlyNotes whether to add a haptic pulse.
bool PlayerTrigger::PlayThrottledSound(const AudioClipRef& clip, float volume) {
  float next = pitch;
  if (!ThrottleSound(soundCount, soundVolume, next)) return false;
  pitch = next;
  PlaySound(clip, volume);
  return true;
}

void PlayerTrigger::PlaySound(const AudioClipRef& clip, float volume) {
  // Counted before the source is checked, so requests are recorded even on a player without an
  // AudioSource.
  ++soundsPlayed;
  lastClip = clip.name;
  if (!source) return;
  source->pitch = pitch;
  source->PlayOneShot(clip, volume);
}

void PlayerTrigger::Describe(nlohmann::json& out) const {
  // Replaces the whole "player" entry; without a stack the crate count reads 0.
  out["player"] = {{"holdingCrate", holdingCrate},
                   {"holdingBascet", holdingBascet},
                   {"holdingMop", holdingMop},
                   {"transferring", transferring},
                   {"crates", stackObjects ? stackObjects->Count() : 0},
                   {"workersWoken", workersWoken}};
}

}  // namespace grocer

using grocer::PlayerTrigger;
// Start looks up myAnimator, stackObjects, bascetStack, source and capacityUpgrade when they are
// unset. The clips, playerMop and buyWaitTime have no such fallback there.
GROCER_COMPONENT(PlayerTrigger, t) {
  t.Field("myAnimator", &PlayerTrigger::myAnimator);
  t.Field("buyWaitTime", &PlayerTrigger::buyWaitTime);
  t.Field("stackObjects", &PlayerTrigger::stackObjects);
  t.Field("bascetStack", &PlayerTrigger::bascetStack);
  t.Field("capacityUpgrade", &PlayerTrigger::capacityUpgrade);
  t.Field("putObjectClip", &PlayerTrigger::putObjectClip);
  t.Field("takeCrateClip", &PlayerTrigger::takeCrateClip);
  t.Field("moneyTransferClip", &PlayerTrigger::moneyTransferClip);
  t.Field("playerMop", &PlayerTrigger::playerMop);
  t.Field("source", &PlayerTrigger::source);
}
