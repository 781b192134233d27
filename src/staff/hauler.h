// Hauler: a hired worker that keeps the shelves stocked on its own. It waits at home (its hire
// zone), takes the crates the delivery vehicle left, up to its capacity, walks to the shelf that
// most needs products, fills every missing product of that shelf from one crate, goes on to the
// next shelf while crates remain, and then comes home. It falls asleep only with empty hands.
#pragma once

#include <vector>

#include "platform/navigation/kept_sample.h"
#include "platform/routine.h"
#include "staff/worker.h"

namespace grocer {

class Crate;
class Shelves;
class StackObjects;
class VehicleProductManager;

enum class HaulerStates { Idle, RandomRunning, FindCreateRun, FindShelfRun };

class Hauler : public Worker {
 public:
  static constexpr float kHomeRadius = 1;          ///< world units: where it waits for crates
  static constexpr float kWanderRadius = 2;        ///< world units: its one wander when no shelf needs it
  static constexpr float kSearchMin = 0.25f;       ///< seconds between two looks at the delivery area
  static constexpr float kSearchMax = 0.5f;
  static constexpr float kAfterPickup = 0.25f;     ///< seconds after taking a crate before going on
  static constexpr float kTurnRate = 360;          ///< degrees per second
  static constexpr float kFacing = 5;              ///< degrees: near enough to facing
  static constexpr float kProductStagger = 0.05f;  ///< seconds between two products of a fill
  static constexpr float kProductJumpSeconds = 0.5f;
  static constexpr float kProductJumpHeight = 1;   ///< world units
  static constexpr float kStillSpeedSquared = 2;   ///< (world units per second)^2: standing
  static constexpr float kReachPatience = 6;       ///< seconds of walking to a shelf before filling from there

  HaulerStates haulerStates = HaulerStates::Idle;  ///< the phase, for the state dump
  bool idleWait = false;                 ///< standing at a reached destination
  std::vector<Ref<Crate>> crates;        ///< what the last look at the delivery area found
  Ref<Transform> targetCustomerPoint;    ///< where it stands to fill the target shelf
  Ref<VehicleProductManager> vehicleProductManager;  ///< null: the store's delivery
  bool targetFound = false;              ///< a crate is chosen and not yet taken
  Ref<StackObjects> stackObjects;        ///< its own carry stack, found among its children
  float movementSpeed = 0;               ///< world units per second, from the speed upgrade
  bool random = false;                   ///< has wandered once for want of a shelf to fill
  Ref<Shelves> targetShelve;             ///< the shelf walked to or being filled
  bool transferring = false;             ///< products are flying to a shelf
  bool holdingProduct = false;           ///< carries at least one crate

  float MovementSpeed() const { return movementSpeed; }
  // Any write takes the speed upgrade's value (the written value is ignored).
  void SetMovementSpeed(float ignored = 0);

  void Awake() override;
  void Start() override;
  void Update() override;

  void ActivateHauler();
  glm::vec3 RandomNavmeshLocation(float radius) const;
  void MyMoveAgent(const glm::vec3& targetPosNew);
  bool HasAgentReachedDestination() const;
  // Fills the shelf from the top crate; false when nothing was filled.
  bool ProductTransfer(Shelves* shelve);

  void ChangeSleepTime();
  void Sleep();
  void WakeUpKind() override;

  glm::vec3 Home() const;
  int ShelvesFilled() const { return filled_; }
  int cratesEmptied = 0;  ///< crates used up on shelves this session (the stock ledger)
  int cratesDropped = 0;  ///< crates still in hand when a trip ended, and so destroyed
  // Crates in hand at start (put back from the save): on to the shelves with them.
  void CarryOn();
  void Describe(nlohmann::json& out) const override;

 private:
  Routine CrateSearch();
  Routine Pickup(Ref<Crate> crate);
  Routine ShelfSearch();
  Routine ShelfReach(Ref<Shelves> shelf);
  Routine TurnToFace(glm::vec3 direction);
  void StartCrateSearch();
  void StartShelfSearch();
  void AfterPickup(int held);
  void FinishFill(Ref<Shelves> shelf);
  void EndTrip();
  void LaunchProduct(Ref<Transform> item);
  bool CrateOnDeliveryPosition(const Crate& crate) const;
  bool DeliveryAreaEmpty() const;
  int Capacity() const;
  int Held() const;

  RoutineHandle crateSearch_;
  RoutineHandle shelfSearch_;
  int filled_ = 0;  // shelves filled (the state dump)
  // The walkable point for a target beside the mesh, asked for every frame until it is reached.
  KeptSample targetFloor_;
};

}  // namespace grocer
