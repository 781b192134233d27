// Automat: the vending machine, a self-service shelf that never runs out. A customer whose list
// names it stands at it while it runs one work cycle per item (the fill bar); each item pays one
// note onto the machine's own money pile, and each note the shopkeeper banks from that pile is one
// payout of `earnMoney` through the income path, with its floating number. Money comes only from
// banking: while the pile has no room for another note the machine sells nothing, and its
// customers wait (or give up) until the shopkeeper banks it.
#pragma once

#include "products/shelves.h"

namespace grocer {

class Customer;
class Image;
class MoneyArea;

class Automat : public Shelves {
 public:
  static constexpr int kDefaultPayout = 4;  ///< money units: a checkout note's worth

  Ref<Image> fillImage;         ///< the work-cycle bar, 0..1
  int earnMoney = kDefaultPayout;  ///< money units paid out per banked note (before bonuses)
  Ref<MoneyArea> myMoneyArea;   ///< the station's own pile

  // Customers can always reserve: the count reads, and stays, at the stock, which is every slot
  // once the station has started (before that, hidden and not for sale, it offers nothing).
  int toGettingItemCount() const override { return AvaibleCount(); }
  void SetToGettingItemCount(int) override {}

  void Start() override;

  // One work cycle for `customer`: the bar fills over workTime, then the item is paid onto the pile.
  virtual void AutomatItem(Customer& customer);
  // The pile has room for one more item's note, besides those of the cycles under way.
  bool CanSell() const;
  // Seconds a customer waits per item, before its own margin.
  virtual float TotalWaitTime() const { return workTime(); }
  // Seconds of one work cycle: the attendant speed upgrade's value.
  float workTime() const;
  // One payout: the floating number, then the money through the income path.
  void GetMoney();
  // Items paid so far (notes put on the pile; paid out at once by a station without a pile).
  int ItemsPaid() const { return itemsPaid_; }
  bool Working() const { return working_ > 0; }

  void Describe(nlohmann::json& out) const override;

 protected:
  // The cycle's end for the customer (the recycle bin also takes the bag).
  virtual void CycleDone(Customer& customer);

 private:
  void PayItem(const Transform& from);
  int itemsPaid_ = 0;
  int working_ = 0;  // cycles under way
};

// Seconds of one station work cycle from the upgrade's value: never negative, and a value that is
// no number gives one second, so a damaged upgrade neither stalls nor skips the cycle.
float StationWorkSeconds(float upgradeValue);

}  // namespace grocer
