// Shelves: one shelf of one product type and its product slots (a product model each, shown when
// stocked, saved per slot). Customers reserve through toGettingItemCount, stand at customer points
// and take products one at a time; refills stock every empty slot at once while `filling` keeps
// shoppers away.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/shared_types.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/field_names.h"

namespace grocer {

// Where one shopping customer stands at a shelf.
struct CustomerPoints {
  Ref<Transform> point;
  bool isEmpty = true;  ///< no customer holds the point
};

template <>
struct StructFields<CustomerPoints> {
  template <class B>
  static void Describe(B& t) {
    t.Field("point", &CustomerPoints::point);
    t.Field("isEmpty", &CustomerPoints::isEmpty);
  }
};

// What customers may still reserve: never below zero, never more than the shelf has slots.
int ClampReservable(int value, int slotCount);

class ParticleSystem;

class Shelves : public Component {
 public:
  Ref<ParticleSystem> happyParticle;  ///< the happy burst after a refill; payout popups rise from it
  ShelveType shelveType = ShelveType::Disable;
  std::vector<Ref<Transform>> baseItemList;  ///< the slots, one product model each, in scene order
  std::vector<Ref<Transform>> avaibleItems;  ///< the stocked slots, in the order they were stocked
  std::vector<CustomerPoints> customerPoints;
  int fakeGet = 0;     ///< storage of toGettingItemCount
  Event<> itemAdded;   ///< raised at the end of every refill
  bool filling = false;  ///< a refill runs: customers neither choose nor take from the shelf

  // Stocked products customers may still reserve; writing clamps to 0..slot count.
  virtual int toGettingItemCount() const { return fakeGet; }
  virtual void SetToGettingItemCount(int value);
  // Whether a customer choosing a shelf now would be served here. A plain shelf always serves;
  // a butcher counter only while its attendant is at work.
  virtual bool ServesCustomers() const { return true; }

  void Start() override;

  // This session's products (the stock ledger): restored + stocked - taken - cleared = on the shelf.
  struct ItemFlow {
    int restored = 0;  ///< stocked slots read from the save at start
    int stocked = 0;   ///< slots filled since (refills, the mini-game, a new shelf, a piece put back)
    int taken = 0;     ///< products taken by customers (or, at a counter, for one)
    int cleared = 0;   ///< products removed for another reason (a mini-game's empty shelf)
  };
  ItemFlow flow;

  void AddItem(Transform* item);
  void RemoveItem(Transform* item);
  void LoadAvaibleItems();
  // A customer takes one shown product; false when none is shown (all gone, or all still landing).
  bool GetItem();
  // Stocked products, none of them on show yet: a refill's products are still in the air.
  bool Landing() const;
  void HappyEmoji();

  int AvaibleCount() const { return static_cast<int>(avaibleItems.size()); }
  int SlotCount() const { return static_cast<int>(baseItemList.size()); }
  bool IsEmpty() const { return avaibleItems.empty(); }
  bool IsCustomerShopping() const;
  Transform* GetShelveCustomerPoint();
  void RemoveCustomerFromShelve(Transform* customerPoint);

  // The slots whose model is hidden, in slot order: what a refill fills.
  std::vector<Transform*> EmptySlots() const;
  bool IsStocked(const Transform* item) const;
  // The saved key of a slot: the shelf zone's name, the shelf's and the product model's.
  std::string SlotKey(const Transform& item) const;

  void Describe(nlohmann::json& out) const override;

 protected:
  // Empties a slot; true when it was stocked.
  bool TakeOff(Transform* item);
};

}  // namespace grocer
