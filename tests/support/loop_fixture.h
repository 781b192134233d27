// LoopTest: the store of loop_scene.h in a fresh engine, with shortcuts to its zones, till, pile
// and customers, and a way to walk the shopkeeper onto a spot (placed there; the physics reports
// the zones it now stands in on the next frame).
#pragma once

#include <glm/vec3.hpp>

#include "checkout/check_out.h"
#include "checkout/check_out_manager.h"
#include "checkout/money_area.h"
#include "core/economy_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawn.h"
#include "customers/popularity_control.h"
#include "expansion/chect_unlock_area.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/player_prefs.h"
#include "player/player_trigger.h"
#include "products/shelves.h"
#include "support/engine_fixture.h"
#include "support/loop_scene.h"
#include "support/shelf_invariants.h"

namespace grocer::testing {

inline constexpr const char* kShelfZoneBought = "ShelveZone_VegetableStage0Shelves";
inline constexpr const char* kShelfZoneOwed = "ShelvesStage0ShelveZone_VegetablewantedMoney";
inline constexpr const char* kCheckOutZoneBought = "CheckOutZoneStage0CheckOut";
inline constexpr const char* kCheckOutZoneOwed = "CheckOutStage0CheckOutZonewantedMoney";
inline constexpr const char* kPileKey = "MoneyAreaStage0MoneyArea";

class LoopTest : public EngineTest {
 protected:
  LoopSceneOptions options;

  // Frames as the engine test steps them; after each one no shelf may offer products it does not
  // hold (the first breach fails the test).
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      EngineTest::Step();
      if (shelfRuleBroken_) continue;
      std::string broken = LiveShelvesOfferingMissingItems(scene());
      shelfRuleBroken_ = !broken.empty();
      if (shelfRuleBroken_) ADD_FAILURE() << "after " << Time::time << " s of play: " << broken;
    }
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  void LoadLoop() {
    Load(LoopSceneJson(options));
    Step();
  }
  // A restart: the same save, a fresh scene.
  void Restart() {
    Engine::Instance().Reset();
    LoadLoop();
  }
  void BuyEverything() {
    PlayerPrefs::SetInt(kShelfZoneBought, 1);
    PlayerPrefs::SetInt(kCheckOutZoneBought, 1);
  }

  EconomyManager& economy() { return *EconomyManager::Instance(); }
  float Balance() { return economy().Currency(); }
  float Popularity() { return PopularityControl::Instance()->PopularityValue(); }
  ShelveUnlockArea& shelfZone() { return *Obj("Store/Stage0/ShelveZone_Vegetable").GetComponent<ShelveUnlockArea>(); }
  ChectUnlockArea& tillZone() { return *Obj("Store/Stage0/CheckOutZone").GetComponent<ChectUnlockArea>(); }
  Shelves& shelf() { return *Obj("Store/Stage0/ShelveZone_Vegetable/Shelf").GetComponent<Shelves>(); }
  CheckOut& till() { return *Obj("Store/Stage0/CheckOut").GetComponent<CheckOut>(); }
  MoneyArea& pile() { return *Obj("Store/Stage0/CheckOut/MoneyArea").GetComponent<MoneyArea>(); }
  PlayerTrigger& player() { return *Obj("Player").GetComponent<PlayerTrigger>(); }
  CustomerSpawn& spawn() { return *CustomerSpawn::Instance(); }
  CustomerManager& customers() { return *CustomerManager::Instance(); }

  void PlacePlayer(const glm::vec3& at) { Obj("Player").transform().SetPosition(at); }
  void PlayerAway() { PlacePlayer({-10, 0, -10}); }
  void PlayerOnShelfZone() { PlacePlayer({-5, 0, 2}); }
  void PlayerOnTillZone() { PlacePlayer({9, 0, 3}); }
  void PlayerAtTill() { PlacePlayer({5, 0, 1.5f}); }
  void PlayerOnPile() { PlacePlayer({7.5f, 0, 1}); }

  std::vector<Customer*> Inside() {
    std::vector<Customer*> out;
    for (auto& c : customers().insideCustomers)
      if (c) out.push_back(c.Get());
    return out;
  }
  std::vector<Customer*> AllCustomers() { return scene().FindObjectsOfType<Customer>(); }
  // Steps until `done` holds or `seconds` of game time pass; true when it held.
  template <class F>
  bool StepUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  bool shelfRuleBroken_ = false;
};

}  // namespace grocer::testing
