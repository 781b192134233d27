// CheckOut: a till and its queue. Customers who have finished shopping stand on its queue points
// in order; while someone works the till (the player standing empty-handed in the till zone) the
// front customer is served one item per cashier-speed seconds, a bar showing the progress. At the
// end the customer pays one note per item onto the till's money pile and leaves happy (one who
// gave up waiting leaves without paying, and without making the store any more popular). Once the
// till's cashier is hired the till is the cashier's: it serves while the cashier is awake at its
// post, and the shopkeeper's steps into the till zone change nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/tween.h"

namespace grocer {

class Animator;
class Cashier;
class CanvasGroup;
class Customer;
class Image;
class Minigame;
class MoneyArea;
class Shelves;

class CheckOut : public Component {
 public:
  // World units: the front customer is at the till. Half a queue step, so one that stopped a
  // little short of the front point (held up, or within its walking tolerance) is still served.
  static constexpr float kTillReach = 0.5f;
  static constexpr float kFillSeconds = 0.25f;     ///< the bar's step after each item
  static constexpr float kMarkerPulse = 0.1f;      ///< floor marker growth while the player stands here
  static constexpr float kMarkerSeconds = 0.25f;
  static constexpr float kReleasePopularity = 1.5f;  ///< a customer served and paid

  Ref<CanvasGroup> canvasGroup;                  ///< the till display: shown while serving
  std::vector<Ref<Transform>> orderTransforms;   ///< queue points, 0 at the till
  std::vector<Ref<Customer>> customers;          ///< the queue, front first
  Ref<MoneyArea> moneyArea;                      ///< where payments land
  bool playerIn = false;                         ///< someone works the till
  Ref<Cashier> cashier;                          ///< this till's cashier, hired or not
  Ref<Transform> workerTargetTransform;          ///< the cashier's post
  Ref<Image> fillImage;                          ///< progress of the current customer
  Ref<Transform> checkOutShadowTransform;        ///< floor marker of the till zone
  bool load = false;                             ///< a serving routine runs
  Tween loadTween;                               ///< the bar's tween
  Event<> sellItem;                              ///< once per sale
  Ref<Shelves> shelveTutorialClear;              ///< emptied when the till's mini-game starts
  Ref<Minigame> checkoutMinigame;                ///< the till's mini-game, offered once per saved game

  int sales = 0;      ///< sales made (the state dump)
  int itemsSold = 0;  ///< items charged for this session (the stock ledger)

  void AddCustomer(Customer& customer);
  void RemoveCustomer(Customer& customer);
  void Forget(Customer& customer);  ///< a customer leaves the queue without a release
  bool IsEmpty() const;             ///< the queue has room (the name says "not full")
  int CurrentCustomerCount() const { return static_cast<int>(customers.size()); }
  bool InQueue(const Customer& customer) const;
  int IndexOf(const Customer& customer) const;

  float FillAmount() const;

  // The till's cashier is hired (it then owns the till), and hired and awake.
  bool CashierHired() const;
  bool CashierAwake() const;
  // Somebody serves here: the shopkeeper standing empty-handed at the till, or the till's cashier
  // awake (at its post, or on its way there).
  bool Worked() const { return playerIn || CashierAwake(); }
  // Ends a running scan so that the next frame starts afresh from the front customer (a cashier
  // woken up, or one taking over from the shopkeeper).
  void RestartServing();
  // Nobody works the till any more: the scan ends, the one who served leaves the serving pose and
  // the display is cleared.
  void StopServing();

  static constexpr float kMinigameOpenDelay = 0.1f;  ///< real seconds from the offer to the mini-game
  // Opens the till's mini-game unless it was played in this save (a scene event calls it).
  void ActiveMiniGame();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDestroy() override;

  void Describe(nlohmann::json& out) const override;

 private:
  Routine Serve();
  Animator* ServingAnimator() const;
  void SetDisplay(float alpha);
  void PulseMarker(float by);
  void ClearBar();
  void Prune();
  Tween markerTween_;
  Tween minigameOffer_;  // the offer's delayed opening, while it waits
  RoutineHandle serving_;
};

}  // namespace grocer
