// A small store run by hired staff: two shelves (vegetables, fruit) already bought, a delivery
// area with its vehicle, one checkout with its queue and pile, the cashier's and the hauler's
// hire zones with their workers, customers, and the shopkeeper standing out of the way. All in
// Stage0, so the hire keys are "Cashier_0Worker" and "Hauler_0Worker".
#pragma once

#include <string>

namespace grocer::testing {

// Writes the JSON text of a store that hired workers can run, and holds the save keys that mark
// those workers as hired. Small builders make the parts that recur (upgrades, shelves, worker
// bodies and badges), and one long literal joins them. The text itself only gives prices and
// inactive workers; the bought and hired state comes from saved values, which StaffTest writes
// through OpenStore and its hire helpers. Object names are therefore shared between the paths
// here, the save keys and the fixture's lookups, and have to change together.
struct StaffSceneOptions {
  // Becomes the start value of the CashierEnergy upgrade, which is written at level 0 with an end
  // value 60 higher. haulerEnergy is treated the same way.
  float cashierEnergy = 600;   ///< seconds, every level
  float haulerEnergy = 600;
  float haulerSpeed = 3.5f;    ///< world units per second
  // From 0 to 4, the upgrade's maxLevel. Its values run from 1 to 5 over those four levels, so
  // level 2 means three crates.
  int haulerCapacityLevel = 0; ///< crates per trip: level + 1
  float deliveryTime = 6;      ///< seconds between deliveries
  // From 0 to 5, with values running from 1 to 6. The delivery area has four spots, so level 3 is
  // the highest whose load of four fits on empty spots at once.
  int deliveryLevel = 0;       ///< crates per delivery: level + 1
  float cashierSeconds = 0.3f; ///< per item at the till
  // Also the count StaffTest stocks by default, so the options must be set before OpenStore is
  // called.
  int slots = 6;               ///< products per shelf
  // Not read by StaffSceneJson, whose text is the same either way. StaffTest::LoadStaff turns it
  // into a saved QuestLevel of 3 when true and 2 when false.
  bool customers = true;       ///< customers come from the start (the guided quests are behind us)
  float minSpawn = 3, maxSpawn = 5;  ///< seconds between two customers
  // Sets the active flag of HireHauler_0. The hauler is a child of that zone, so hiding the zone
  // hides him as well, whatever his own flag says.
  bool haulerZoneShown = true; ///< false: the hauler's zone waits hidden (as under an unbought shelf)
};

// The worker object's name followed by Worker. Renaming Cashier_0 or Hauler_0 in the scene means
// changing these too, or the saved hire would no longer belong to the worker.
inline constexpr const char* kCashierHireKey = "Cashier_0Worker";
inline constexpr const char* kHaulerHireKey = "Hauler_0Worker";
// The zone has a key of its own, made of its object name, the stage name and its triggerType.
// StaffTest sets both keys of a worker to 1 to save him as hired.
inline constexpr const char* kCashierZoneKey = "HireCashier_0Stage0Worker";
inline constexpr const char* kHaulerZoneKey = "HireHauler_0Stage0Worker";

inline std::string StaffSceneJson(const StaffSceneOptions& o = {}) {
  auto n = [](double v) { return std::to_string(v); };
  // One upgrade object with a single component; the name serves as both object name and
  // upgradeName. Passing the same start and end pins a value at every level, as the delivery time
  // and the cashier's speed do.
  auto upgrade = [&](const char* type, const char* name, int maxLevel, double start, double end, int level = 0) {
    std::string costs;
    // One cost of 1 for each level, so maxLevel 4 gives 1,1,1,1 and the list keeps pace with the
    // level count.
    for (int i = 0; i < maxLevel; ++i) costs += std::string(i ? "," : "") + "1";
    return std::string(R"({"name":")") + name + R"(","components":[{"type":")" + type + R"(","upgradeName":")" + name +
           R"(","upgradeType":"Staff","level":)" + std::to_string(level) + R"(,"maxLevel":)" + std::to_string(maxLevel) + R"(,"startValue":)" + n(start) +
           R"(,"endValue":)" + n(end) + R"(,"costsList":[)" + costs + "]}]}";
  };
  // The type names the zone and fills both shelf type fields, so it has to be one that
  // ShelvesManager lists below: Vegetable or Fruit. The product prefix is also part of the saved
  // stock keys, as in BaseItemListShelveZone_VegetableShelfTomato0, so StaffTest::Stock must be
  // given the same word.
  auto shelf = [&](const std::string& type, const std::string& product, double x) {
    const std::string zone = "Store/Stage0/ShelveZone_" + type;
    std::string slots, refs;
    for (int i = 0; i < o.slots; ++i) {
      std::string name = product + std::to_string(i);
      slots += std::string(i ? "," : "") + R"({"name":")" + name + R"(","position":[)" + n(-1 + 0.4 * i) + R"(,1.2,0]})";
      // Same order and names as the slots, because the shelf reaches its products only through
      // these paths.
      refs += std::string(i ? "," : "") + "\"" + zone + "/Shelf/Products/" + name + "\"";
    }
    // The zone stands at z 6, which puts its buying trigger around z 3 and the customer points at
    // 4.8, ahead of the shelf front at 5.5. Shelves are 3 wide, so the two used here, at x -5 and
    // 0, leave a gap of 2 between them.
    return R"({"name":"ShelveZone_)" + type + R"(","position":[)" + n(x) + R"(,0,6],
      "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,-3],"size":[1.5,2,1.5]},
        {"type":"ShelveUnlockArea","shelvesType":")" + type + R"(","wantedMoney":50,"triggerType":"Shelves",
         "currentShelves":")" + zone + R"(/Shelf","obstacle":")" + zone + R"(/Shelf"}],
      "children":[
        {"name":"Shelf","components":[{"type":"BoxCollider","size":[3,2,1],"center":[0,1,0],"navigation":"Ignore"},
           {"type":"NavMeshObstacle","size":[3,2,1],"center":[0,1,0]},
           {"type":"Shelves","shelveType":")" + type + R"(","baseItemList":[)" + refs + R"(],
            "customerPoints":[{"point":")" + zone + R"(/Shelf/Point1"},{"point":")" + zone + R"(/Shelf/Point2"}]}],
         "children":[{"name":"Products","children":[)" + slots + R"(]},
           {"name":"Point1","position":[-0.8,0,-1.2],"rotation":[0,180,0]},{"name":"Point2","position":[0.8,0,-1.2],"rotation":[0,180,0]}]}]})";
  };
  // All four spots share the name Pos, so a path cannot tell them apart. They are reached by child
  // index, as StaffTest::spot does, and their order here is their number.
  std::string spots;
  for (int i = 0; i < 4; ++i)
    spots += std::string(i ? "," : "") + R"({"name":"Pos","position":[)" + n(1.5 * i) + R"(,0,0],"components":[{"type":"Poses"}]})";
  std::string pile;
  for (int i = 0; i < 40; ++i)
    pile += std::string(i ? "," : "") + R"({"name":"Slot)" + std::to_string(i) + R"(","position":[0,)" + n(0.05 * i) +
            R"(,0],"components":[{"type":"MoneyObject"}]})";
  // Components common to both workers, with no comma at either end: each worker adds one and then
  // his own component. The body's trigger radius of 0.4 matters to StaffTest::WalkUpTo, which puts
  // the shopkeeper 0.6 away; with his own radius of 0.4 the two reach 0.8 and so overlap.
  const std::string character = R"(
          {"type":"NavMeshAgent","speed":3.5,"acceleration":20,"angularSpeed":720,"radius":0.2,"stoppingDistance":0.3},
          {"type":"CapsuleCollider","isTrigger":true,"radius":0.4,"height":1.8,"center":[0,0.9,0]},
          {"type":"Animator"})";
  // Children common to both workers. The worker components name them as ./Zz, ./Sleep and ./Hit,
  // relative to themselves, which is why one text serves under two different parents. The badge
  // starts hidden and neither particle system plays on its own.
  const std::string badge = R"({"name":"Zz","position":[0,2.3,0],"active":false},
          {"name":"Sleep","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":true,"duration":1}]},
          {"name":"Hit","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":0.3}]})";
  // The floor reaches 15 units each way from the centre, and what walks has to start on it:
  // StaffDoor, Entrance and Exit all do. The vehicle's start and exit, at z 20 and -30, lie beyond
  // it, while its stop at z -7 is level with the crate spots. Post lies inside the till's trigger
  // box, behind the counter, and faces the queue. The HUD button must exist because the hauler
  // zone's onOpen calls it by path. The shopkeeper waits at (12, 12), outside the trigger boxes,
  // so the workers act without him until a test moves him.
  return std::string() + R"({
    "templates": {
      "MoneyNote": {"name":"MoneyNote","components":[{"type":"Money","transferTime":0.3}]},
      "PileNote": {"name":"Note"},
      "Basket": {"name":"Basket","children":[{"name":"Products","active":false}]},
      "Bag": {"name":"Bag","children":[{"name":"Products","active":false}]},
      "Crate": {"name":"Crate","tag":"Crate","components":[{"type":"BoxCollider","isTrigger":true,"size":[1,1,1]},
          {"type":"Crate","crateType":"Vegetable"}]},
      "Customer": {"name":"Customer","components":[
          {"type":"NavMeshAgent","speed":3.5,"acceleration":20,"radius":0.1,"stoppingDistance":0.15},
          {"type":"CapsuleCollider","isTrigger":true,"radius":0.3,"height":1.8,"center":[0,0.9,0]},
          {"type":"Customer","people":["~/Body"],"bascet":"Basket","plastic":"Bag",
           "happyParticular":"~/Happy","angryParticular":"~/Angry","maxWaitTime":[40,40],"basketGradiant":["#FF0000"]}],
        "children":[
          {"name":"Body","components":[{"type":"Animator"}],"children":[{"name":"Bip01 R Hand","position":[0.3,1,0]}]},
          {"name":"Badge","position":[0,2.2,0],"components":[{"type":"WantedProduct"}]},
          {"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]},
          {"name":"Angry","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":true,"duration":1}]}]}
    },
    "objects": [
      {"name":"Managers","children":[
        {"name":"Economy","components":[{"type":"EconomyManager"}]},
        {"name":"Popularity","components":[{"type":"PopularityControl"}]},
        {"name":"Pool","components":[{"type":"ObjectPooler","objectPoolItems":[{"objectName":"Money","objectPrefab":"MoneyNote","poolSize":4}]}]},
        {"name":"Ads","components":[{"type":"AdsManager"}]},
        {"name":"CheckOuts","components":[{"type":"CheckOutManager"}]},
        {"name":"Workers","components":[{"type":"WorkersManager","spawnPoint":"Store/StaffDoor"}]},
        {"name":"Shelves","components":[{"type":"ShelvesManager","baseCrate":"Crate","shelvesVaribles":[
          {"shelveType":"Vegetable","texture2D":"Vegetable"},{"shelveType":"Fruit","texture2D":"Fruit"}]}]},
        {"name":"Customers","components":[
          {"type":"CustomerProduckControl","targetProducts":[
            {"targetInfos":[{"shelveType":"Vegetable","ratio":1,"minCount":1,"maxCount":3}]},
            {"targetInfos":[{"ratio":1,"minCount":1,"maxCount":3},{"ratio":1,"minCount":1,"maxCount":3}]}]},
          {"type":"CustomerSpawn","customerPrefab":"Customer","minSpawnInterval":)" + n(o.minSpawn) +
         R"(,"maxSpawnInterval":)" + n(o.maxSpawn) + R"(},
          {"type":"CustomerManager","enter":["Store/Stage0/Entrance"],"exits":["Store/Stage0/Exit"]}]}
      ]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"}],"children":[)" +
         upgrade("CapacityUpgrade", "Capacity", 5, 0, 5) + "," +
         upgrade("ProductTimeUpgrade", "DeliveryTime", 1, o.deliveryTime, o.deliveryTime) + "," +
         upgrade("ProductCapacityUpgrade", "DeliveryCapacity", 5, 1, 6, o.deliveryLevel) + "," +
         upgrade("CashierSpeedUpgrade", "CashierSpeed", 1, o.cashierSeconds, o.cashierSeconds) + "," +
         upgrade("CashierEnergyUpgrade", "CashierEnergy", 2, o.cashierEnergy, o.cashierEnergy + 60) + "," +
         upgrade("HaulerSpeedUpgrade", "HaulerSpeed", 1, o.haulerSpeed, o.haulerSpeed) + "," +
         upgrade("HaulerEnergyUpgrade", "HaulerEnergy", 2, o.haulerEnergy, o.haulerEnergy + 60) + "," +
         upgrade("HaulerCapacityUpgrade", "HaulerCapacity", 4, 1, 5, o.haulerCapacityLevel) + R"(]},
      {"name":"Store","components":[{"type":"NavMeshSurface"}],"children":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[30,1,30],"navigation":"Walkable"}]},
        {"name":"StaffDoor","position":[-12,0,-2]},
        {"name":"Delivery","children":[
          {"name":"Spots","position":[-11,0,-7],"children":[)" + spots + R"(]},
          {"name":"Vehicle","position":[-14,0,20]},
          {"name":"VehicleStop","position":[-14,0,-7]},
          {"name":"VehicleExit","position":[-14,0,-30]},
          {"name":"VehicleManager","components":[{"type":"VehicleProductManager","vehicle":"Store/Delivery/Vehicle",
            "vehicleTargetTransform":"Store/Delivery/VehicleStop","vehicleTargetTransform2":"Store/Delivery/VehicleExit","spotsParent":"Store/Delivery/Spots"}]}
        ]},
        {"name":"Stage0","components":[{"type":"StoreStage"}],"children":[
          {"name":"Entrance","position":[0,0,-12]},
          {"name":"BasketPoint","tag":"Enter","position":[0,1,-9],"components":[{"type":"BoxCollider","isTrigger":true,"size":[6,2,0.5]}]},
          {"name":"Exit","position":[4,0,-13]},
          )" + shelf("Vegetable", "Tomato", -5) + "," + shelf("Fruit", "Apple", 0) + R"(,
          {"name":"CheckOutZone","position":[9,0,6],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"ChectUnlockArea","checkOut":"Store/Stage0/CheckOut","wantedMoney":10,"triggerType":"CheckOut"}]},
          {"name":"CheckOut","position":[5,0,0],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,1.5],"size":[1.5,2,1.5]},
             {"type":"NavMeshObstacle","size":[2,1,1],"center":[0,0.5,0]},
             {"type":"CheckOut","orderTransforms":["Store/Stage0/CheckOut/Queue0","Store/Stage0/CheckOut/Queue1","Store/Stage0/CheckOut/Queue2"],
              "moneyArea":"Store/Stage0/CheckOut/MoneyArea","workerTargetTransform":"Store/Stage0/CheckOut/Post",
              "cashier":"Store/Stage0/Cashier_0"}],
           "children":[
             {"name":"Queue0","position":[0,0,-1.5]},{"name":"Queue1","position":[0,0,-3]},{"name":"Queue2","position":[0,0,-4.5]},
             {"name":"Post","position":[0,0,1.5],"rotation":[0,180,0]},
             {"name":"Counter","position":[0,0.5,0],"components":[{"type":"BoxCollider","size":[2,1,1],"navigation":"Ignore"}]},
             {"name":"MoneyArea","position":[2.5,0,1],
              "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
                {"type":"MoneyArea","money":"PileNote","moneysParent":"Store/Stage0/CheckOut/MoneyArea/Slots","maxTimer":0.05}],
              "children":[{"name":"Slots","children":[)" + pile + R"(]}]}]},
          {"name":"HireCashier_0","position":[9,0,-3],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"HireCashier","worker":"Store/Stage0/Cashier_0","wantedMoney":100,"triggerType":"Worker",
              "buyImage":"Store/Stage0/HireCashier_0/BuyMark"}],
           "children":[{"name":"BuyMark"}]},
          {"name":"Cashier_0","active":false,"position":[10,0,-1],
           "components":[)" + character + R"(,
             {"type":"Cashier","checkOut":"Store/Stage0/CheckOut","sleepBadge":"./Zz","sleepParticle":"./Sleep","getHitParticle":"./Hit"}],
           "children":[)" + badge + R"(]},
          {"name":"HireHauler_0","position":[-7,0,-3],"active":)" + (o.haulerZoneShown ? "true" : "false") + R"(,
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"HireHauler","hauler":"Store/Stage0/HireHauler_0/Hauler_0","wantedMoney":100,"triggerType":"Worker",
              "onOpen":[{"target":"HUD/HaulerSpeedButton","component":"UpgradePanelButton","call":"UnlockUpgradBtn"}],
              "buyImage":"Store/Stage0/HireHauler_0/BuyMark"}],
           "children":[{"name":"BuyMark"},
             {"name":"Hauler_0","active":false,
              "components":[)" + character + R"(,
                {"type":"Hauler","sleepBadge":"./Zz","sleepParticle":"./Sleep","getHitParticle":"./Hit"}],
              "children":[)" + badge + R"(,{"name":"StackAnchor","position":[0,1,0.6],"components":[{"type":"StackObjects"}]}]}]}
        ]}
      ]},
      {"name":"HUD","children":[
        {"name":"HaulerSpeedButton","components":[{"type":"CanvasGroup"},{"type":"UpgradePanelButton"}]}]},
      {"name":"Player","tag":"Player","position":[12,0,12],
       "components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
          {"type":"PlayerMovement","myAnimator":"Player"},
          {"type":"PlayerTrigger","myAnimator":"Player","buyWaitTime":0.5},{"type":"Animator"}],
       "children":[{"name":"StackAnchor","position":[0,1,0.6],"components":[{"type":"StackObjects"}]},
                   {"name":"BascetAnchor","position":[0,1,0.6],"components":[{"type":"BascetStack"}]}]}
    ]})";
}

}  // namespace grocer::testing
