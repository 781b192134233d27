// Customer: one shopper. It walks in, takes a basket at the entrance, and for each line of its
// shopping list reserves the items on the best-stocked shelf of that type, walks there and takes
// them one by one; then it queues at a checkout, pays, and walks out by the nearest exit. One
// left standing too long gets angry and leaves at once, which costs popularity.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "customers/target_info.h"
#include "customers/walk_progress.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/template_ref.h"

namespace grocer {

class Animator;
class CheckOut;
class NavMeshAgent;
class ParticleSystem;
class Shelves;
class WantedProduct;

enum class CustomerStates { Walking = 0, Idle = 1, Shopping = 2, Buy = 3, Exit = 4 };

class Customer : public Component {
 public:
  static constexpr float kSecondsPerItem = 0.25f;     ///< taking one item off a shelf
  static constexpr float kLandingWaitSeconds = 1;     ///< longest wait for a refill's product to land on the shelf
  static constexpr float kItemPopularity = -0.3f;     ///< each item taken
  static constexpr float kAngryPopularity = -1;       ///< leaving angry before reaching a till
  static constexpr float kLeftSpot = 0.1f;            ///< world units: moved away from where it stopped
  static constexpr float kSpotTaken = 0.5f;           ///< world units: another customer stands on a spot
  static constexpr float kArrivedSqrSpeed = 3;        ///< squared world units per second
  static constexpr float kStationMargin = 0.1f;      ///< seconds added to a station's cycle
  static constexpr float kNearlyThere = 0.6f;         ///< world units: a stall this close counts as standing at once

  Ref<ParticleSystem> happyParticular;   ///< played when a till releases the customer
  Ref<ParticleSystem> angryParticular;   ///< from half patience on
  CustomerStates customerStates = CustomerStates::Walking;
  glm::vec3 targetPos{0};                ///< where it wants to go; zero: no target yet
  Ref<Shelves> shelves;                  ///< the shelf reserved for the current line
  Ref<CheckOut> checkOut;
  std::vector<Ref<GameObject>> people;   ///< bodies to choose from
  Ref<Transform> targetCustomerPoint;    ///< the shelf spot it holds
  Ref<Animator> myAnimator;
  TemplateRef bascet;
  Ref<GameObject> handBascet;            ///< the goods shown in the carried basket
  TemplateRef plastic;
  bool idleWait = false;                 ///< standing at its destination
  Ref<GameObject> curPeople;
  int GetCount = 0;                      ///< items reserved over all visits
  int TotalGetItem = 0;                  ///< items taken: what the till charges for
  bool paid = false;                     ///< the till has charged for TotalGetItem
  int stationItems = 0;                  ///< items from the vending machine or recycle bin, paid there
  std::vector<TargetInfo> targetInfos;   ///< the list as drawn
  std::vector<int> gettCounts;           ///< per visit, the count reserved
  std::vector<int> getTotalItems;        ///< per finished visit, the count taken
  std::vector<Ref<Shelves>> getCountShelve;  ///< per visit, the shelf reserved
  float waitTime = 0;                    ///< seconds standing still
  float targetWaitTime = 0;              ///< patience, seconds
  glm::vec2 maxWaitTime{20, 40};         ///< patience range, seconds
  Ref<CheckOut> inCheckOut;              ///< set with checkOut, never cleared
  std::vector<TargetInfo> myTargets;     ///< what is left of the list; entry 0 is current
  std::optional<TargetInfo> currentInfo;
  bool isFind = false;                   ///< a shelf is reserved for the current line
  bool angry = false;
  bool plasticBag = false;
  bool signalForSpawn = false;           ///< has given back its spawn place
  std::vector<Color> basketGradiant;     ///< basket colours, evenly spread over 0..1
  Ref<GameObject> handObj;
  glm::vec3 idlePos{0};
  float posControl = 0;
  float maxPosControl = 3;
  bool randomSelected = false;           ///< a wandering spot was chosen for the current line
  float bodyScaleSpread = 0.1f;          ///< bodies vary in size by up to this share

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetShelves(Shelves& shelf);
  void SetCheckOut(CheckOut& till);
  void GoExit();
  void AddBascet(const TemplateRef& templ);

  bool Arrived() const;
  // Held up too long on its way: it counts as standing where it is (its patience runs) until it
  // gets closer again or is sent elsewhere.
  bool StandingStill() const { return standingStill_; }
  bool Leaving() const { return customerStates == CustomerStates::Exit; }
  WantedProduct* Badge() const;
  NavMeshAgent* Agent() const { return agent_.Get(); }

  void Describe(nlohmann::json& out) const override;

 private:
  void FindShelve();
  void MoveAgent(glm::vec3 target);
  void Patience();
  bool SpotTaken(const glm::vec3& spot) const;
  glm::vec3 ChooseSpot(const glm::vec3& target);
  void WatchProgress();
  Shelves* NearestShelf() const;
  Routine ReachShelvesControl();
  // The butcher counter handed over a piece: it is taken, and charged at the till.
  void PieceHandedOver(ShelveType type);
  Routine CheckOutRoutine();
  void MoveToAWorkedTill();
  void GiveBackReservations();

  Ref<NavMeshAgent> agent_;
  Ref<WantedProduct> badge_;
  std::vector<Ref<Collider>> bodyColliders_;  // what stands on a spot: the colliders of this customer
  glm::vec3 askedDestination_{0};
  bool hasAsked_ = false;
  bool holdsPoint_ = false;   // the shelf spot is still held (freed at the visit's end)
  bool removalTimer_ = false;
  int takenThisVisit_ = 0;    // items taken so far in the shelf visit under way
  bool pieceOnItsWay_ = false;  // the butcher counter is preparing a piece for this customer
  // A spot that is this customer's alone (its shelf point, its queue point): never swapped for
  // another because someone stands near it.
  glm::vec3 ownSpot_{0};
  bool hasOwnSpot_ = false;
  // The last spot swapped for a free one nearby, and the one chosen: kept while the same spot is
  // asked for, so a taken spot does not send the customer somewhere new every frame.
  glm::vec3 swappedFrom_{0}, swappedTo_{0};
  bool hasSwap_ = false;
  WalkProgress progress_;
  glm::vec3 watchedDestination_{0};
  bool standingStill_ = false;
};

}  // namespace grocer
