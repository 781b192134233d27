// StaffTest: the store of staff_scene.h in a fresh engine, with its two shelves bought and full,
// its till bought, and shortcuts to the workers, their zones, the till and the shopkeeper.
#pragma once

#include <functional>
#include <string>

#include "checkout/check_out.h"
#include "expansion/hire_cashier.h"
#include "expansion/hire_hauler.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "player/player_movement.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "staff/cashier.h"
#include "staff/hauler.h"
#include "support/engine_fixture.h"
#include "support/staff_scene.h"

namespace grocer::testing {

class StaffTest : public EngineTest {
 protected:
  StaffSceneOptions options;
  uint32_t seed = 1;  ///< of the game's random source, set at each load

  // The shelves and the till are bought; every shelf slot is stocked unless told otherwise.
  void OpenStore(int vegetables = -1, int fruit = -1) {
    PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
    PlayerPrefs::SetInt("ShelveZone_FruitStage0Shelves", 1);
    PlayerPrefs::SetInt("CheckOutZoneStage0CheckOut", 1);
    Stock("ShelveZone_Vegetable", "Tomato", vegetables < 0 ? options.slots : vegetables);
    Stock("ShelveZone_Fruit", "Apple", fruit < 0 ? options.slots : fruit);
  }
  void Stock(const std::string& zone, const std::string& product, int count) {
    for (int i = 0; i < options.slots; ++i)
      PlayerPrefs::SetInt("BaseItemList" + zone + "Shelf" + product + std::to_string(i), i < count ? 1 : 0);
  }
  void HireCashierInSave() {
    PlayerPrefs::SetInt(kCashierZoneKey, 1);
    PlayerPrefs::SetInt(kCashierHireKey, 1);
  }
  void HireHaulerInSave() {
    PlayerPrefs::SetInt(kHaulerZoneKey, 1);
    PlayerPrefs::SetInt(kHaulerHireKey, 1);
  }
  // The same store every time, whatever ran before in this process.
  void LoadStaff() {
    Random::InitState(seed);
    // Past the quests that start the deliveries, and the customers too unless the test keeps them out.
    PlayerPrefs::SetInt("QuestLevel", options.customers ? 3 : 2);
    Load(StaffSceneJson(options));
    Step();
  }
  void Restart() {
    Engine::Instance().Reset();
    LoadStaff();
  }

  Cashier& cashier() { return *Obj("Store/Stage0/Cashier_0").GetComponent<Cashier>(); }
  Hauler& hauler() { return *Obj("Store/Stage0/HireHauler_0/Hauler_0").GetComponent<Hauler>(); }
  HireCashier& cashierZone() { return *Obj("Store/Stage0/HireCashier_0").GetComponent<HireCashier>(); }
  HireHauler& haulerZone() { return *Obj("Store/Stage0/HireHauler_0").GetComponent<HireHauler>(); }
  CheckOut& till() { return *Obj("Store/Stage0/CheckOut").GetComponent<CheckOut>(); }
  Shelves& vegetables() { return *Obj("Store/Stage0/ShelveZone_Vegetable/Shelf").GetComponent<Shelves>(); }
  Shelves& fruit() { return *Obj("Store/Stage0/ShelveZone_Fruit/Shelf").GetComponent<Shelves>(); }
  PlayerTrigger& player() { return *Obj("Player").GetComponent<PlayerTrigger>(); }
  PlayerMovement& movement() { return *Obj("Player").GetComponent<PlayerMovement>(); }
  Poses& spot(int i) { return *Obj("Store/Delivery/Spots").transform().GetChild(i)->gameObject().GetComponent<Poses>(); }
  int ShownProducts(Shelves& shelf) {
    int n = 0;
    for (auto& slot : shelf.baseItemList)
      if (slot && slot->gameObject().activeSelf()) ++n;
    return n;
  }
  // Puts a crate on spot i as the vehicle does.
  Crate& DropCrate(int i) {
    Crate* crate = CopyCrateOnto(spot(i));
    spot(i).isEmpty = false;
    spot(i).SaveItem(crate);
    return *crate;
  }
  // The shopkeeper steps up beside the worker; the physics reports the touch on the next frame.
  void WalkUpTo(Worker& worker) {
    Obj("Player").transform().SetPosition(worker.transform().position() + glm::vec3(0.6f, 0, 0));
  }
  void PlayerAway() { Obj("Player").transform().SetPosition({12, 0, 12}); }
  int LogLinesWith(const std::string& fragment) {
    int n = 0;
    for (const LogLine& line : Log::Lines())
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
};

}  // namespace grocer::testing
