// A small store with the three stations: a vegetable shelf, the vending machine and the recycle
// bin (each with its own money pile), the butcher counter with its attendant and hire zone, and
// one checkout with its pile and a cashier who never sleeps. The zones' bought flags come from the
// save, so a test opens what it needs; all in Stage0.
#pragma once

#include <string>

namespace grocer::testing {

struct StationsSceneOptions {
  // The demand table's first level: "Type:min:max" entries, comma separated (max exclusive).
  std::string level0 = "Vegetable:1:3";
  float workSeconds = 0.5f;      ///< attendant speed upgrade: seconds per station item
  float attendantEnergy = 600;   ///< seconds awake
  int slots = 6;                 ///< products per shelf and per counter
  int machinePile = 40;          ///< slots of each station's pile
  int tillPile = 200;            ///< slots of the checkout's pile
  int earnMoney = 5;             ///< station payout per note
  float minSpawn = 3, maxSpawn = 5;
  bool customers = true;
  float patience = 40;           ///< seconds
  bool attendantZone = true;
  bool meatShelf = false;  ///< an ordinary meat shelf beside the butcher counter (listed after it)
};

inline constexpr const char* kVendingZoneKey = "VendingZoneStage0Shelves";
inline constexpr const char* kRecycleZoneKey = "RecycleZoneStage0Shelves";
inline constexpr const char* kButcherZoneKey = "ButcherZoneStage0Shelves";
inline constexpr const char* kVegetableZoneKey = "ShelveZone_VegetableStage0Shelves";
inline constexpr const char* kMeatZoneKey = "ShelveZone_MeatStage0Shelves";
// Same pattern with the checkout's own trigger type: CheckOutZone + Stage0 + CheckOut.
inline constexpr const char* kTillZoneKey = "CheckOutZoneStage0CheckOut";
// The bought flag of the hire zone, separate from the hired flag below; OpenButcher sets both to
// get a working attendant.
inline constexpr const char* kAttendantZoneKey = "HireAttendant_0Stage0Worker";
// Built from the worker object's name, Attendant_0, with no stage in it, like the Cashier_0Worker
// key the fixture sets.
inline constexpr const char* kAttendantHireKey = "Attendant_0Worker";

inline std::string StationsSceneJson(const StationsSceneOptions& o = {}) {
  auto n = [](double v) { return std::to_string(v); };
  auto upgrade = [&](const char* type, const char* name, int maxLevel, double start, double end) {
    std::string costs;
    for (int i = 0; i < maxLevel; ++i) costs += std::string(i ? "," : "") + "1";
    return std::string(R"({"name":")") + name + R"(","components":[{"type":")" + type + R"(","upgradeName":")" + name +
           R"(","upgradeType":"Staff","maxLevel":)" + std::to_string(maxLevel) + R"(,"startValue":)" + n(start) +
           R"(,"endValue":)" + n(end) + R"(,"costsList":[)" + costs + "]}]}";
  };
  auto pile = [&](int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += std::string(i ? "," : "") + R"({"name":"Slot)" + std::to_string(i) + R"(","position":[0,)" + n(0.05 * i) +
             R"(,0],"components":[{"type":"MoneyObject"}]})";
    return out;
  };
  // Pile names are part of their saved keys: one name per pile.
  auto moneyArea = [&](const std::string& path, const std::string& name, int slots, double x, double z) {
    return R"({"name":")" + name + R"(","position":[)" + n(x) + ",0," + n(z) + R"(],
      "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
        {"type":"MoneyArea","money":"PileNote","moneysParent":")" + path + "/" + name + R"(/Slots","maxTimer":0.05}],
      "children":[{"name":"Slots","children":[)" + pile(slots) + "]}]}";
  };
  // A shelf zone selling `shelf` (a component of kind `kind` with `extra` fields) at x.
  auto zone = [&](const std::string& name, const std::string& type, const std::string& kind, const std::string& product,
                  double x, const std::string& extra, const std::string& children) {
    const std::string path = "Store/Stage0/" + name;
    std::string slots, refs;
    for (int i = 0; i < o.slots; ++i) {
      std::string item = product + std::to_string(i);
      slots += std::string(i ? "," : "") + R"({"name":")" + item + R"(","position":[)" + n(-1 + 0.4 * i) + R"(,1.2,0]})";
      refs += std::string(i ? "," : "") + "\"" + path + "/Shelf/Products/" + item + "\"";
    }
    return R"({"name":")" + name + R"(","position":[)" + n(x) + R"(,0,6],
      "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,-3],"size":[1.5,2,1.5]},
        {"type":"ShelveUnlockArea","shelvesType":")" + type + R"(","wantedMoney":50,"triggerType":"Shelves",
         "currentShelves":")" + path + R"(/Shelf","obstacle":")" + path + R"(/Shelf"}],
      "children":[
        {"name":"Shelf","components":[{"type":"BoxCollider","size":[3,2,1],"center":[0,1,0],"navigation":"Ignore"},
           {"type":"NavMeshObstacle","size":[3,2,1],"center":[0,1,0]},
           {"type":")" + kind + R"(","shelveType":")" + type + R"(","baseItemList":[)" + refs + R"(],)" + extra + R"(
            "customerPoints":[{"point":")" + path + R"(/Shelf/Point1"},{"point":")" + path + R"(/Shelf/Point2"}]}],
         "children":[{"name":"Products","children":[)" + slots + R"(]},
           {"name":"Point1","position":[-0.8,0,-1.2],"rotation":[0,180,0]},{"name":"Point2","position":[0.8,0,-1.2],"rotation":[0,180,0]})" +
           children + "]}]}";
  };
  std::string demand;
  {
    std::string entries, rest = o.level0;
    int count = 0;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string e = rest.substr(0, comma);
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
      size_t a = e.find(':'), b = e.find(':', a + 1);
      entries += std::string(count++ ? "," : "") + R"({"shelveType":")" + e.substr(0, a) + R"(","ratio":1,"minCount":)" +
                 e.substr(a + 1, b - a - 1) + R"(,"maxCount":)" + e.substr(b + 1) + "}";
    }
    std::string level = "{\"targetInfos\":[" + entries + "]}";
    demand = level;
    // Later levels, one entry more each, for the types the bought zones add.
    std::string grown = entries;
    for (int i = 0; i < 3; ++i) {
      grown += R"(,{"ratio":1,"minCount":1,"maxCount":3})";
      demand += ",{\"targetInfos\":[" + grown + "]}";
    }
  }
  const std::string meatPath = "Store/Stage0/ButcherZone/Shelf";
  return std::string() + R"({
    "templates": {
      "PileNote": {"name":"Note"},
      "Popup": {"name":"Popup"},
      "Basket": {"name":"Basket","children":[{"name":"Products","active":false}]},
      "Bag": {"name":"Bag","children":[{"name":"Products","active":false}]},
      "Customer": {"name":"Customer","components":[
          {"type":"NavMeshAgent","speed":3.5,"acceleration":20,"radius":0.1,"stoppingDistance":0.15},
          {"type":"CapsuleCollider","isTrigger":true,"radius":0.3,"height":1.8,"center":[0,0.9,0]},
          {"type":"Customer","people":["~/Body"],"bascet":"Basket","plastic":"Bag",
           "happyParticular":"~/Happy","angryParticular":"~/Angry","maxWaitTime":[)" +
         n(o.patience) + "," + n(o.patience) + R"(],"basketGradiant":["#FF0000"]}],
        "children":[
          {"name":"Body","components":[{"type":"Animator"}],"children":[{"name":"Bip01 R Hand","position":[0.3,1,0]}]},
          {"name":"Badge","position":[0,2.2,0],"components":[{"type":"WantedProduct"}]},
          {"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]},
          {"name":"Angry","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":true,"duration":1}]}]}
    },
    "objects": [
      {"name":"Managers","children":[
        {"name":"Economy","components":[{"type":"EconomyManager"}]},
        {"name":"Popups","components":[{"type":"IncomePopupManager","earnMoney":"Popup"}]},
        {"name":"Popularity","components":[{"type":"PopularityControl"}]},
        {"name":"CheckOuts","components":[{"type":"CheckOutManager"}]},
        {"name":"Workers","components":[{"type":"WorkersManager"}]},
        {"name":"Shelves","components":[{"type":"ShelvesManager","shelvesVaribles":[
          {"shelveType":"Vegetable","texture2D":"Vegetable"},{"shelveType":"Automat","texture2D":"Automat"},
          {"shelveType":"Recycle","texture2D":"Recycle"},{"shelveType":"Meat","texture2D":"Meat"}]}]},
        {"name":"Customers","components":[
          {"type":"CustomerProduckControl","targetProducts":[)" +
         demand + R"(]},
          {"type":"CustomerSpawn","customerPrefab":"Customer","minSpawnInterval":)" +
         n(o.minSpawn) + R"(,"maxSpawnInterval":)" + n(o.maxSpawn) + R"(},
          {"type":"CustomerManager","enter":["Store/Stage0/Entrance"],"exits":["Store/Stage0/Exit"]}]}
      ]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"}],"children":[)" +
         upgrade("CashierSpeedUpgrade", "CashierSpeed", 1, 0.3, 0.3) + "," +
         upgrade("CashierEnergyUpgrade", "CashierEnergy", 1, 100000, 100000) + "," +
         upgrade("AttendantSpeedUpgrade", "AttendantSpeed", 2, o.workSeconds, o.workSeconds / 2) + "," +
         upgrade("AttendantEnergyUpgrade", "AttendantEnergy", 2, o.attendantEnergy, o.attendantEnergy + 60) + R"(]},
      {"name":"Store","components":[{"type":"NavMeshSurface"}],"children":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,30],"navigation":"Walkable"}]},
        {"name":"Stage0","components":[{"type":"StoreStage"}],"children":[
          {"name":"Entrance","position":[0,0,-12]},
          {"name":"BasketPoint","tag":"Enter","position":[0,1,-9],"components":[{"type":"BoxCollider","isTrigger":true,"size":[6,2,0.5]}]},
          {"name":"Exit","position":[4,0,-13]},
          )" +
         zone("ShelveZone_Vegetable", "Vegetable", "Shelves", "Tomato", -10, "", "") + "," +
         zone("VendingZone", "Automat", "Automat", "Can", -5,
              R"("earnMoney":)" + std::to_string(o.earnMoney) +
                  R"(,"myMoneyArea":"Store/Stage0/VendingZone/Shelf/VendingMoneyArea",)",
              "," + moneyArea("Store/Stage0/VendingZone/Shelf", "VendingMoneyArea", o.machinePile, 2.5, -1)) +
         "," +
         zone("RecycleZone", "Recycle", "RecycleBin", "Bottle", 0,
              R"("earnMoney":)" + std::to_string(o.earnMoney) +
                  R"(,"myMoneyArea":"Store/Stage0/RecycleZone/Shelf/RecycleMoneyArea",)",
              "," + moneyArea("Store/Stage0/RecycleZone/Shelf", "RecycleMoneyArea", o.machinePile, 2.5, -1)) +
         "," +
         zone("ButcherZone", "Meat", "MeatArea", "Steak", 5,
              R"("targetMeatPos":")" + meatPath + R"(/Block","rayonWorker":")" + meatPath + R"(/Attendant_0",)",
              R"(,{"name":"Block","position":[0,1,0.8]},
                {"name":"Attendant_0","active":false,"position":[0,0,1.2],"rotation":[0,180,0],
                 "components":[{"type":"CapsuleCollider","isTrigger":true,"radius":0.4,"height":1.8,"center":[0,0.9,0]},
                   {"type":"Animator"},
                   {"type":"RayonWorker","sleepBadge":"./Zz","sleepParticle":"./Sleep","getHitParticle":"./Hit"}],
                 "children":[{"name":"Zz","position":[0,2.3,0],"active":false},
                   {"name":"Sleep","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":true,"duration":1}]},
                   {"name":"Hit","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":0.3}]}]})") +
         (o.meatShelf ? "," + zone("ShelveZone_Meat", "Meat", "Shelves", "Chop", -15, "", "") : std::string()) + R"(,
          {"name":"HireAttendant_0","position":[9,0,9],"active":)" +
         (o.attendantZone ? "true" : "false") + R"(,
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"HireAttendant","worker":")" +
         meatPath + R"(/Attendant_0","wantedMoney":100,"triggerType":"Worker",
              "buyImage":"Store/Stage0/HireAttendant_0/BuyMark"}],
           "children":[{"name":"BuyMark"}]},
          {"name":"CheckOutZone","position":[14,0,6],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"ChectUnlockArea","checkOut":"Store/Stage0/CheckOut","wantedMoney":10,"triggerType":"CheckOut"}]},
          {"name":"CheckOut","position":[10,0,-2],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,1.5],"size":[1.5,2,1.5]},
             {"type":"NavMeshObstacle","size":[2,1,1],"center":[0,0.5,0]},
             {"type":"CheckOut","orderTransforms":["Store/Stage0/CheckOut/Queue0","Store/Stage0/CheckOut/Queue1","Store/Stage0/CheckOut/Queue2"],
              "moneyArea":"Store/Stage0/CheckOut/TillMoneyArea","workerTargetTransform":"Store/Stage0/CheckOut/Post",
              "cashier":"Store/Stage0/Cashier_0"}],
           "children":[
             {"name":"Queue0","position":[0,0,-1.5]},{"name":"Queue1","position":[0,0,-3]},{"name":"Queue2","position":[0,0,-4.5]},
             {"name":"Post","position":[0,0,1.5],"rotation":[0,180,0]},
             {"name":"Counter","position":[0,0.5,0],"components":[{"type":"BoxCollider","size":[2,1,1],"navigation":"Ignore"}]},
             )" +
         moneyArea("Store/Stage0/CheckOut", "TillMoneyArea", o.tillPile, 2.5, 1) + R"(]},
          {"name":"Cashier_0","active":false,"position":[10,0,-0.5],
           "components":[{"type":"NavMeshAgent","speed":3.5,"radius":0.2},{"type":"Animator"},
             {"type":"Cashier","checkOut":"Store/Stage0/CheckOut"}]}
        ]}
      ]},
      {"name":"Player","tag":"Player","position":[16,0,12],
       "components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
          {"type":"PlayerMovement","myAnimator":"Player"},
          {"type":"PlayerTrigger","myAnimator":"Player","buyWaitTime":0.5},{"type":"Animator"}],
       "children":[{"name":"StackAnchor","position":[0,1,0.6],"components":[{"type":"StackObjects"}]},
                   {"name":"BascetAnchor","position":[0,1,0.6],"components":[{"type":"BascetStack"}]}]}
    ]})";
}

}  // namespace grocer::testing
