// StationsTest: the store of stations_scene.h in a fresh engine, with helpers to open the
// stations, stock the shelves, watch every customer and bank the piles.
#pragma once

#include <functional>
#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "checkout/check_out.h"
#include "checkout/money_area.h"
#include "core/economy_manager.h"
#include "customers/customer.h"
#include "customers/customer_spawn.h"
#include "expansion/hire_attendant.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "products/automat.h"
#include "products/meat_area.h"
#include "products/recycle_bin.h"
#include "staff/rayon_worker.h"
#include "support/engine_fixture.h"
#include "support/stations_scene.h"

namespace grocer::testing {

class StationsTest : public EngineTest {
 protected:
  StationsSceneOptions options;

  // The till (with its cashier) and, unless told otherwise, the vegetable shelf are open and
  // full. Without the vegetables a customer's list holds only what the first demand level names.
  void OpenStore(bool vegetables = true) {
    PlayerPrefs::SetInt(kTillZoneKey, 1);
    PlayerPrefs::SetInt("Cashier_0Worker", 1);
    if (!vegetables) return;
    PlayerPrefs::SetInt(kVegetableZoneKey, 1);
    Stock("ShelveZone_Vegetable", "Tomato", options.slots);
  }
  void OpenVending() { PlayerPrefs::SetInt(kVendingZoneKey, 1); }
  void OpenRecycle() {
    PlayerPrefs::SetInt(kRecycleZoneKey, 1);
    PlayerPrefs::SetInt("ContentUnlockRecycleBin", 1);
  }
  void OpenButcher(int pieces = -1, bool attendant = true) {
    PlayerPrefs::SetInt(kButcherZoneKey, 1);
    Stock("ButcherZone", "Steak", pieces < 0 ? options.slots : pieces);
    if (attendant) {
      PlayerPrefs::SetInt(kAttendantZoneKey, 1);
      PlayerPrefs::SetInt(kAttendantHireKey, 1);
    }
  }
  void OpenMeatShelf(int pieces) {
    options.meatShelf = true;
    PlayerPrefs::SetInt(kMeatZoneKey, 1);
    Stock("ShelveZone_Meat", "Chop", pieces);
  }
  void Stock(const std::string& zone, const std::string& product, int count) {
    for (int i = 0; i < options.slots; ++i)
      PlayerPrefs::SetInt("BaseItemList" + zone + "Shelf" + product + std::to_string(i), i < count ? 1 : 0);
  }
  void LoadStations() {
    // Past the quest that starts the customers, unless the test keeps them out.
    PlayerPrefs::SetInt("QuestLevel", options.customers ? 3 : 0);
    Load(StationsSceneJson(options));
    Step();
  }
  void Restart() {
    Engine::Instance().Reset();
    LoadStations();
  }

  Automat& vending() { return *Obj("Store/Stage0/VendingZone/Shelf").GetComponent<Automat>(); }
  RecycleBin& recycle() { return *Obj("Store/Stage0/RecycleZone/Shelf").GetComponent<RecycleBin>(); }
  Shelves& meatShelf() { return *Obj("Store/Stage0/ShelveZone_Meat/Shelf").GetComponent<Shelves>(); }
  MeatArea& butcher() { return *Obj("Store/Stage0/ButcherZone/Shelf").GetComponent<MeatArea>(); }
  RayonWorker& attendant() { return *Obj("Store/Stage0/ButcherZone/Shelf/Attendant_0").GetComponent<RayonWorker>(); }
  HireAttendant& attendantZone() { return *Obj("Store/Stage0/HireAttendant_0").GetComponent<HireAttendant>(); }
  MoneyArea& vendingPile() { return *Obj("Store/Stage0/VendingZone/Shelf/VendingMoneyArea").GetComponent<MoneyArea>(); }
  MoneyArea& recyclePile() { return *Obj("Store/Stage0/RecycleZone/Shelf/RecycleMoneyArea").GetComponent<MoneyArea>(); }
  MoneyArea& tillPile() { return *Obj("Store/Stage0/CheckOut/TillMoneyArea").GetComponent<MoneyArea>(); }
  CheckOut& till() { return *Obj("Store/Stage0/CheckOut").GetComponent<CheckOut>(); }
  float Balance() { return EconomyManager::Instance()->Currency(); }

  void PlayerTo(const glm::vec3& p) { Obj("Player").transform().SetPosition(p); }
  void PlayerAway() { PlayerTo({16, 0, 12}); }
  // The shopkeeper stands on the pile until it is empty.
  void Bank(MoneyArea& pile) {
    PlayerTo(pile.transform().position());
    StepUntil([&] { return pile.FilledCount() == 0; }, 30);
    Step(30);
    PlayerAway();
    Step();
  }

  // Every customer seen, by object id, with the last state read.
  struct Seen {
    int tillItems = 0, stationItems = 0;
    bool angry = false, leaving = false, queued = false;
  };
  std::map<uint64_t, Seen> seen;
  std::vector<Ref<Customer>> watched_;
  int watchFrames_ = 0;
  // New customers are looked for every few frames (none finishes anything that fast); the known
  // ones are read every frame, up to the frame they are gone.
  void Watch() {
    if (watchFrames_++ % 10 == 0)
      for (Customer* c : scene().FindObjectsOfType<Customer>())
        if (std::none_of(watched_.begin(), watched_.end(), [&](const Ref<Customer>& r) { return r.Get() == c; }))
          watched_.emplace_back(*c);
    std::erase_if(watched_, [](const Ref<Customer>& r) { return !r; });
    for (const Ref<Customer>& r : watched_) {
      Customer* c = r.Get();
      Seen& s = seen[c->gameObject().InstanceId()];
      s.tillItems = c->TotalGetItem;
      s.stationItems = c->stationItems;
      s.angry = c->angry;
      s.leaving = c->Leaving();
      s.queued = s.queued || c->inCheckOut;
    }
  }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Step();
      Watch();
    }
    return done();
  }
  // One customer walks in now (tests that follow one customer load with customers off).
  Customer& SpawnOne() {
    CustomerSpawn& spawn = *CustomerSpawn::Instance();
    ++spawn.currentCount;
    spawn.SpawnCustomer();
    Step();
    std::vector<Customer*> all = scene().FindObjectsOfType<Customer>();
    if (all.empty()) throw std::runtime_error("no customer spawned");
    return *all.back();
  }
  int LiveCustomers() { return static_cast<int>(scene().FindObjectsOfType<Customer>().size()); }
};

}  // namespace grocer::testing
