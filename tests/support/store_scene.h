// A small store for scene tests: the upgrades, the shelves manager with its crate template, a
// delivery area of crate spots with the vehicle, one vegetable shelf under its zone in Stage0,
// and the shopkeeper with its stacks and animator.
#pragma once

#include <string>

namespace grocer::testing {

struct StoreSceneOptions {
  int slots = 6;           ///< product slots on the shelf
  int spots = 6;           ///< crate spots in the delivery area
  int capacityLevel = 0;   ///< the player's capacity upgrade, first-run level
  int deliveryLevel = 0;   ///< the delivery-capacity upgrade
  float deliveryTime = 10; ///< seconds of the delivery bar at every level
  float speed = 4;         ///< the player's speed at every level
  bool shelfBought = true; ///< the vegetable shelf's purchase zone counts as bought
  std::string stage0Extra = ""; ///< more objects of Stage0, as JSON after a leading comma
};

// The saved key that says the small store's vegetable zone was bought.
inline constexpr const char* kVegetableZoneBoughtKey = "ShelveZone_VegetableStage0Shelves";

inline std::string StoreSceneJson(const StoreSceneOptions& o = {}) {
  auto upgrade = [](const char* type, const char* name, int level, float start, float end) {
    return std::string(R"({"name":")") + name + R"(","components":[{"type":")" + type + R"(","upgradeName":")" + name +
           R"(","upgradeType":"Test","maxLevel":10,"level":)" + std::to_string(level) + R"(,"startValue":)" +
           std::to_string(start) + R"(,"endValue":)" + std::to_string(end) +
           R"(,"costsList":[1,1,1,1,1,1,1,1,1,1]}]})";
  };
  std::string slots, slotRefs;
  for (int i = 0; i < o.slots; ++i) {
    std::string n = "Tomato" + std::to_string(i);
    slots += std::string(i ? "," : "") + R"({"name":")" + n + R"(","position":[)" + std::to_string(0.3 * i) + R"(,1,0]})";
    slotRefs += std::string(i ? "," : "") + R"("Store/Stage0/ShelveZone_Vegetable/Shelf/Products/)" + n + R"(")";
  }
  std::string spots;
  for (int i = 0; i < o.spots; ++i) {
    spots += std::string(i ? "," : "") + R"({"name":"Pos","position":[)" + std::to_string(i) +
             R"(,0,0],"components":[{"type":"Poses"}]})";
  }
  return std::string(R"({
    "templates": {
      "Crate": {"name":"Crate","tag":"Crate","components":[{"type":"BoxCollider","isTrigger":true,"size":[1.6,2,1.6]},
          {"type":"Crate","crateType":"Vegetable","crateSides":[
          {"sideTransform":"~/FlapL","targetRot":[0,0,-120],"time":0.2,"delay":0},
          {"sideTransform":"~/FlapR","targetRot":[0,0,120],"time":0.2,"delay":0.1}]}],
        "children":[{"name":"FlapL"},{"name":"FlapR"}]}
    },
    "objects": [
      {"name":"Managers","children":[
        {"name":"Economy","components":[{"type":"EconomyManager"}]},
        {"name":"Popularity","components":[{"type":"PopularityControl"}]},
        {"name":"Shelves","components":[{"type":"ShelvesManager","baseCrate":"Crate","shelvesVaribles":[
          {"shelveType":"Vegetable","texture2D":"Vegetable"},{"shelveType":"Fruit","texture2D":"Fruit"}]}]}
      ]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"}],"children":[)") +
         upgrade("SpeedUpgrade", "Speed", 0, o.speed, o.speed) + "," +
         upgrade("CapacityUpgrade", "Capacity", o.capacityLevel, 0, 10) + "," +
         upgrade("ProductTimeUpgrade", "DeliveryTime", 0, o.deliveryTime, o.deliveryTime) + "," +
         upgrade("ProductCapacityUpgrade", "DeliveryCapacity", o.deliveryLevel, 1, 11) + R"(]},
      {"name":"Store","children":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[60,1,60],"navigation":"Walkable"}]},
        {"name":"Delivery","children":[
          {"name":"Spots","position":[0,0,-5],"children":[)" + spots + R"(]},
          {"name":"Vehicle","position":[20,0,-8]},
          {"name":"VehicleStop","position":[3,0,-8]},
          {"name":"VehicleExit","position":[-20,0,-8]},
          {"name":"VehicleManager","components":[{"type":"VehicleProductManager","vehicle":"Store/Delivery/Vehicle",
            "vehicleTargetTransform":"Store/Delivery/VehicleStop","vehicleTargetTransform2":"Store/Delivery/VehicleExit","spotsParent":"Store/Delivery/Spots"}]}
        ]},
        {"name":"Stage0","components":[{"type":"StoreStage"}],"children":[
          {"name":"ShelveZone_Vegetable","position":[0,0,5],
           "components":[{"type":"ShelveUnlockArea","shelvesType":"Vegetable","fillArea":"Store/Stage0/ShelveZone_Vegetable/Marker",
             "currentShelves":"Store/Stage0/ShelveZone_Vegetable/Shelf"}],
           "children":[
            {"name":"Marker"},
            {"name":"Shelf","components":[{"type":"Shelves","shelveType":"Vegetable",
               "happyParticle":"Store/Stage0/ShelveZone_Vegetable/Shelf/Happy","baseItemList":[)" + slotRefs + R"(],
               "customerPoints":[{"point":"Store/Stage0/ShelveZone_Vegetable/Shelf/Point1"},
                                 {"point":"Store/Stage0/ShelveZone_Vegetable/Shelf/Point2"}]}],
             "children":[{"name":"Products","children":[)" + slots + R"(]},
               {"name":"Point1","position":[-1,0,-1]},{"name":"Point2","position":[1,0,-1]},
               {"name":"RefillZone","position":[0,0,-1],"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,1]}]},
               {"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]}]}
          ]})" + o.stage0Extra + R"(
        ]}
      ]},
      {"name":"Player","tag":"Player","components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
          {"type":"PlayerMovement","myAnimator":"Player"},
          {"type":"PlayerTrigger","myAnimator":"Player"},{"type":"Animator"}],
       "children":[{"name":"StackAnchor","position":[0,1,0.6],"components":[{"type":"StackObjects"}]},
                   {"name":"BascetAnchor","position":[0,1,0.6],"components":[{"type":"BascetStack"}]}]}
    ]})";
}

}  // namespace grocer::testing
