// StoreTest: the small store of store_scene.h loaded into a fresh engine, with shortcuts to its
// pieces.
#pragma once

#include "platform/animator.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "products/vehicle_product_manager.h"
#include "support/engine_fixture.h"
#include "support/store_scene.h"

namespace grocer::testing {

// Loads the store, then reaches its pieces by scene path and drives the player's zone handlers
// directly. The accessors look their object up on each call and keep no pointers, so they need a
// loaded scene but stay correct after another load. Saved state goes in through PlayerPrefs under
// keys spelled from object names.
class StoreTest : public EngineTest {
 protected:
  void LoadStore(const StoreSceneOptions& o = {}) {
    // A shelf under a zone that is not bought stays hidden.
    if (o.shelfBought) PlayerPrefs::SetInt(kVegetableZoneBoughtKey, 1);
    Load(StoreSceneJson(o));
    Step();
  }
  Shelves& shelf() { return *Obj("Store/Stage0/ShelveZone_Vegetable/Shelf").GetComponent<Shelves>(); }
  GameObject& slot(int i) { return Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/Products/Tomato" + std::to_string(i)); }
  // Joins the zone, shelf and product names, so it must change with the paths used by shelf and
  // slot.
  std::string slotKey(int i) { return "BaseItemListShelveZone_VegetableShelfTomato" + std::to_string(i); }
  // Picks the spot by its position among the children, not by name.
  Poses& spot(int i) {
    return *Obj("Store/Delivery/Spots").transform().GetChild(i)->gameObject().GetComponent<Poses>();
  }
  std::string spotKey(int i) { return "Pos" + std::to_string(i) + "TypeIndex"; }
  PlayerTrigger& player() { return *Obj("Player").GetComponent<PlayerTrigger>(); }
  StackObjects& stack() { return *Obj("Player/StackAnchor").GetComponent<StackObjects>(); }
  VehicleProductManager& vehicle() { return *Obj("Store/Delivery/VehicleManager").GetComponent<VehicleProductManager>(); }
  Animator& animator() { return *Obj("Player").GetComponent<Animator>(); }
  // Puts a crate on spot i as the vehicle does.
  Crate& DropCrate(int i) {
    Crate* crate = CopyCrateOnto(spot(i));
    // CopyCrateOnto is followed by marking the spot taken and saving the crate.
    spot(i).isEmpty = false;
    spot(i).SaveItem(crate);
    return *crate;
  }
  // Calls the handler itself, so the player need not be moved into the zone.
  void Touch(GameObject& zone) { player().ZoneEntered(zone); }
  void TouchShelf() { Touch(Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone")); }
  void LeaveShelf() { player().ZoneExited(Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone")); }
  // Only sets flags; slots left out keep their saved value.
  void StockSlots(std::initializer_list<int> stocked) {
    for (int i : stocked) PlayerPrefs::SetInt(slotKey(i), 1);
  }
};

}  // namespace grocer::testing
