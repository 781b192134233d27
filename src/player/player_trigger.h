// PlayerTrigger: what the shopkeeper does on walking into things: picks up crates (within the
// capacity level) and stray baskets, refills a shelf from the top crate with the products jumping
// onto the empty slots (on arriving, and while standing there as customers empty it), pulses the
// shelf's floor marker, pays into purchase zones, flags the mop
// stand, opens a reward object's offer when the player stops on it, slaps sleeping staff awake,
// and keeps the holding flags that make crates, baskets and the mop exclusive.
#pragma once

#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/tween.h"

namespace grocer {

class Animator;
class MopArea;
class RewardObj;
class AudioSource;
class Bascet;
class BascetStack;
class BuyTrigger;
class CapacityUpgrade;
class Collider;
class Crate;
class Shelves;
class ShelveUnlockArea;
class StackObjects;
class Worker;

// A refill by the player needs two empty slots at least, and no refill already running.
bool PlayerMayRefill(int emptySlots, bool shelfFilling, bool transferring);
// The product and money sounds sound on every second event, each a little higher: true when
// this event plays, with `pitch` set for it.
bool ThrottleSound(int& soundCount, float& soundVolume, float& pitch);
// The shopkeeper slaps only a sleeping worker awake, whatever it carries: slapping an awake one
// would hand out a fresh working day for nothing.
bool PlayerMayWake(bool workerAsleep, bool alreadyWaking);

class PlayerTrigger : public Singleton<PlayerTrigger> {
 public:
  static constexpr float kProductStagger = 0.05f;     ///< seconds between two products of a refill
  static constexpr float kProductJumpSeconds = 0.5f;  ///< a product's flight onto its slot
  static constexpr float kProductJumpStep = 0.5f;     ///< world units of jump height per crate level
  static constexpr float kPopularityPerProduct = 0.3f;
  static constexpr float kMarkerPulse = 0.1f;         ///< relative scale of the floor marker's pulse
  static constexpr float kMarkerSeconds = 0.25f;
  static constexpr float kTakeCrateVolume = 1.25f;
  static constexpr float kWakeTurnSeconds = 0.25f;  ///< turning to the sleeping worker
  static constexpr float kWakeStepSeconds = 0.25f;  ///< slap, then the hit, then the wake-up
  static constexpr float kWakeHoldSeconds = 1;      ///< the shopkeeper stands still after the slap

  Ref<Animator> myAnimator;
  bool transferring = false;        ///< a refill by the player runs
  float buyWaitTime = 0.5f;         ///< seconds on a purchase zone before paying starts
  Ref<StackObjects> stackObjects;   ///< null: found among the player's children
  Ref<BascetStack> bascetStack;
  bool holdingCrate = false;
  bool holdingBascet = false;
  bool holdingMop = false;          ///< set and cleared by the mop stand
  Ref<CapacityUpgrade> capacityUpgrade;  ///< null: the store's capacity upgrade
  int soundCount = 0;               ///< throttle of the product and money sounds
  float soundVolume = 0.5f;         ///< rising pitch offset of those sounds
  AudioClipRef putObjectClip{"pop"};       ///< a product lands on its slot
  AudioClipRef takeCrateClip{"whoosh"};    ///< a crate or basket is picked up
  AudioClipRef moneyTransferClip{"clink"}; ///< a note flies into a purchase zone
  Ref<AudioSource> source;                 ///< null: the player's own audio source
  Ref<GameObject> playerMop;        ///< the mop in the player's hand
  Ref<RewardObj> rewardObj;         ///< the reward object the player stands on
  static constexpr float kRewardTouchDeflection = 0.25f;  ///< the stick at most this far: stopped
  static constexpr float kPayInSeconds = 1;          ///< a payment into a zone lasts one second
  static constexpr float kNoteGap = 0.025f;          ///< seconds before each pay-in note's clink
  static constexpr float kNotePause = 0.05f;         ///< seconds after each pay-in note
  static constexpr float kMoneyVolume = 0.2f;
  RoutineHandle lastRoutine;        ///< the running pay-in
  RoutineHandle virtualRoutine;     ///< the notes flying into the zone
  Tween waitTween;                  ///< the pending start of a pay-in
  int notesSent = 0;                ///< pay-in notes thrown (the state dump)
  // Whether the capacity boost runs (four crates more); the boosts set it.
  std::function<bool()> capacityBoost;

  float pitch = 1;        ///< of the player's sounds; climbs with the throttled sound
  int soundsPlayed = 0;   ///< sounds started, for the state dump
  std::string lastClip;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The player's volume has entered or left `zone` (the other collider's object).
  void ZoneEntered(GameObject& zone);
  void ZoneExited(GameObject& zone);
  // The player stays in `zone`: with crates in hand at a shelf, it is stocked once it is short.
  void ZoneStayed(GameObject& zone);

  // Stepping onto and off a purchase zone: free zones fill, others are paid into after the wait.
  void PurchaseZoneEnter(BuyTrigger& zone);
  void PurchaseZoneExit(BuyTrigger& zone);

  // Turns to the worker, slaps it, and it wakes up half a second later.
  void WakeWorker(Worker& worker);
  int workersWoken = 0;  ///< slaps that woke a worker (the state dump)
  int cratesEmptied = 0;  ///< crates used up on shelves this session (the stock ledger)

  // The stack put back crates carried when the game stopped: the player holds them again.
  void CarryRestoredCrates();

  void PickUpCrate(Crate& crate);
  bool PickUpBascet(Bascet& bascet);  // false when the basket is refused
  void ShelfEnter(ShelveUnlockArea& zone, Shelves& shelf);
  // Refills the shelf from the top crate; false when the shelf does not qualify.
  bool Refill(Shelves& shelf);
  // The shared throttled sound of product landings and money notes; true when it played.
  bool PlayThrottledSound(const AudioClipRef& clip, float volume);

  bool CapacityBoost() const { return capacityBoost && capacityBoost(); }
  int CapacityLevel() const;

  void Describe(nlohmann::json& out) const override;

 private:
  void LaunchProduct(Ref<Transform> slot, int heightFactor);
  void FinishRefill(Shelves* shelf, Crate* opened);
  Routine PayIn(Ref<BuyTrigger> zone, int need, float duration);
  Routine FlyNotes(Ref<BuyTrigger> zone);
  void PulseMarker(ShelveUnlockArea& zone, float by);
  void PlaySound(const AudioClipRef& clip, float volume);

  bool payInStarted_ = false;
  Ref<BuyTrigger> payZone_;  // the zone the pending or running pay-in is for
  Ref<Worker> waking_;  // the worker being slapped awake
};

}  // namespace grocer
