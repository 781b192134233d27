// MeatArea: the butcher counter, a meat shelf refilled from crates like any other, where
// customers do not help themselves. For each piece a customer wants, the counter takes one from
// its display to the working spot, the attendant works on it while the bar runs, and the piece
// jumps to the customer. Nothing is served while the attendant is missing or asleep: the work in
// hand waits, and a customer who gives up gets nothing and pays nothing (the piece goes back).
#pragma once

#include <functional>
#include <vector>

#include "platform/routine.h"
#include "products/shelves.h"

namespace grocer {

class Customer;
class Image;
class RayonWorker;

class MeatArea : public Shelves {
 public:
  static constexpr float kToWorkSeconds = 0.5f;      ///< display to working spot
  static constexpr float kToCustomerSeconds = 0.5f;  ///< working spot to the customer
  static constexpr float kJumpHeight = 1;            ///< world units
  static constexpr float kHandedScale = 0.5f;        ///< the piece shrinks to this on its way
  static constexpr float kChopInterval = 0.5f;       ///< seconds between two arm swings at work

  std::vector<Ref<Customer>> customers;       ///< customers at the counter, served in this order
  std::vector<Ref<Transform>> orderTransforms;  ///< where waiting customers stand (the customer points serve)
  Ref<Transform> targetMeatPos;               ///< the working spot
  Ref<RayonWorker> rayonWorker;               ///< the attendant
  Ref<Image> fillImage;                       ///< the work bar, 0..1

  void Start() override;

  // Seconds of work per piece: the attendant speed upgrade's value.
  float workTime() const;
  float TotalWaitTime() const { return workTime() + 1; }

  // Serves one piece to `customer` (a random one of the display); `onComp` runs when the piece reaches it. Refused (false) while
  // the counter is busy, empty, without an awake attendant, or the customer is not first in line.
  bool RayonGetItem(std::function<void()> onComp, Customer& customer);
  bool CanServe(const Customer& customer) const;
  bool AttendantAwake() const;
  // Customers choose the counter only while it can serve them: without an awake attendant they
  // take their meat from a meat shelf instead of waiting at a counter that hands out nothing.
  bool ServesCustomers() const override { return AttendantAwake(); }
  void AddCustomer(Customer& customer);
  void RemoveCustomer(Customer& customer);
  // The customer gives up: its piece in preparation, if any, goes back on the display. False when
  // the piece could not go back (a refill filled every slot meanwhile) and was thrown away.
  bool CancelFor(Customer& customer);

  bool Busy() const { return busy_; }
  int PiecesServed() const { return served_; }
  int piecesReturned = 0;  ///< pieces taken for a customer who left, put back on display (the stock ledger)
  int piecesLost = 0;      ///< pieces taken for a customer who left, with no free slot to go back to

  void Describe(nlohmann::json& out) const override;

 private:
  Routine Serve(Ref<Customer> customer, Ref<Transform> slot, std::function<void()> onComp);
  void EndServing();
  // The piece in hand goes back on the display; false when no slot was free for it.
  bool PutBack();
  void SetBar(float fill);
  void SetWorkPose(bool working);

  bool busy_ = false;
  int served_ = 0;
  Ref<Customer> servingFor_;
  Ref<Transform> pieceSlot_;   // the display slot the piece in hand came from
  Ref<GameObject> piece_;      // the copy on its way
  RoutineHandle serving_;
};

}  // namespace grocer
