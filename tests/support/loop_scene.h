// A small whole store for the customer loop: one vegetable shelf zone, one checkout zone with its
// till, queue and money pile, an entrance with the basket point, an exit, the customer template
// and the shopkeeper, on a baked walkable floor. Everything sits in Stage0, so zone and pile keys
// carry "Stage0".
#pragma once

#include <string>

namespace grocer::testing {

// Builds the JSON text of one small playable store, taking the numbers a test may want to vary
// from an options struct whose defaults already give a complete scene. The repeated pieces (shelf
// slots, money pile, queue points) are grown in loops first, with matching lists of paths for the
// components that refer to them, and are then spliced into one long literal. Objects point to each
// other by full path, so renaming one means changing each path that mentions it. The text is not
// parsed here, so malformed JSON shows only when a reader such as QuestSceneJson loads it.
struct LoopSceneOptions {
  int shelfPrice = 100;        ///< money units
  int checkOutPrice = 150;
  // Written beside the price, not in place of it: wantedMoney still carries shelfPrice when this
  // is true.
  bool shelfFree = false;
  bool shelfRewarded = false;  ///< with shelfFree: an advert before it is bought
  int slots = 6;               ///< products on the shelf
  int pileSlots = 20;          ///< notes the money pile holds
  // At least 1, because the checkout's list of children puts a comma straight after the queue
  // text, and an empty queue would leave that comma first in the list.
  int queuePoints = 3;
  // The queue runs towards negative z and the floor ends at z -15, so points times spacing has to
  // stay within that. At 1.5 apart the ninth point is at -13.5 and a tenth would sit on the edge.
  float queueSpacing = 1.5f;   ///< world units between two queue points
  float cashierSeconds = 0.5f; ///< seconds per item at the till, every level
  float patience = 30;         ///< seconds, both ends of the range
  int listMin = 2, listMax = 3;  ///< the vegetable line of level 0: counts min .. max - 1
  float minSpawn = 0.5f, maxSpawn = 1;  ///< seconds
  float pileTimer = 0.05f;     ///< seconds between two notes banked
  bool spawnOnCheckOut = true; ///< buying the checkout starts the spawning
  // Scene JSON put in as it stands (each a list of objects after a leading comma): more managers,
  // more of the first stage, more of the shopkeeper (the side activities' tests add theirs).
  std::string managersExtra = "", stage0Extra = "", playerExtra = "";
  // Goes inside the templates object, so each entry is a name and its value, as in ,"Crate":{...}.
  // The other extras go into arrays and take bare objects.
  std::string templatesExtra = "";  ///< more templates, as JSON after a leading comma
};

inline std::string LoopSceneJson(const LoopSceneOptions& o = {}) {
  // Fixed notation with six decimals, so 0.05f becomes 0.050000 and a float's rounding tail is
  // dropped. Whole-number options skip this and use std::to_string directly, which keeps counts
  // and prices free of a decimal point.
  auto n = [](double v) { return std::to_string(v); };
  // Two views of the same products: the objects themselves, and the full paths that the shelf's
  // baseItemList uses to find them. Both grow in one loop so that their names and order agree.
  std::string slots, slotRefs;
  for (int i = 0; i < o.slots; ++i) {
    std::string name = "Tomato" + std::to_string(i);
    // The comma comes before each item but the first, so zero slots still gives a valid empty
    // list. Slots stand 0.4 apart from x -1: six of them end at x 1, inside the shelf's half width
    // of 1.5, while an eighth would be at 1.8, past its end.
    slots += std::string(i ? "," : "") + R"({"name":")" + name + R"(","position":[)" + n(-1 + 0.4 * i) + R"(,1.2,0]})";
    // Must spell out the nesting used in the scene below, from Store down to Products; a slot
    // moved elsewhere in the tree needs this prefix changed too.
    slotRefs += std::string(i ? "," : "") + R"("Store/Stage0/ShelveZone_Vegetable/Shelf/Products/)" + name + R"(")";
  }
  // Notes are stacked straight up, 0.05 apart, so twenty reach a height of 0.95. No path list is
  // needed, since MoneyArea is given only their parent, Slots.
  std::string pile;
  for (int i = 0; i < o.pileSlots; ++i)
    pile += std::string(i ? "," : "") + R"({"name":"Slot)" + std::to_string(i) + R"(","position":[0,)" +
            n(0.05 * i) + R"(,0],"components":[{"type":"MoneyObject"}]})";
  // The points are children of CheckOut, and queueRefs lists them front first for orderTransforms.
  std::string queue, queueRefs;
  for (int i = 0; i < o.queuePoints; ++i) {
    // Measured from the checkout, whose counter reaches to z -0.5. With the default spacing the
    // points are at z -1.5, -3 and -4.5, so point 0 is the one nearest the till.
    queue += std::string(i ? "," : "") + R"({"name":"Queue)" + std::to_string(i) + R"(","position":[0,0,)" +
             n(-1.5 - o.queueSpacing * i) + "]}";
    queueRefs += std::string(i ? "," : "") + R"("Store/Stage0/CheckOut/Queue)" + std::to_string(i) + R"(")";
  }
  // Begins with a comma because it follows the last field of the checkout's buying zone. When the
  // option is off the onBuy field is left out altogether, and buying the till then makes no
  // StartSpawn call from this scene.
  std::string spawnOnBuy = o.spawnOnCheckOut
                               ? R"(,"onBuy":[{"target":"Managers/Customers","component":"CustomerSpawn","call":"StartSpawn"}])"
                               : "";
  // The empty std::string in front makes each + a string join, not pointer arithmetic on literals.
  // Patience fills both ends of maxWaitTime and cashierSeconds both ends of its upgrade, so
  // neither varies with chance or level. Flags are spelled true or false by hand, since to_string
  // would give 1 or 0. Child positions are relative: the shelf zone is at z 5, so its customer
  // points at -1.2 land at 3.8, clear of the shelf front at 4.5. The shopkeeper starts at z -5,
  // outside the trigger boxes written here, so nothing is bought or picked up before a test moves
  // him.
  return std::string() + R"({
    "templates": {
      "MoneyNote": {"name":"MoneyNote","components":[{"type":"Money","transferTime":0.3}]},
      "PileNote": {"name":"Note"},
      "Basket": {"name":"Basket","children":[{"name":"Products","active":false}]},
      "Bag": {"name":"Bag","children":[{"name":"Products","active":false}]},
      "Customer": {"name":"Customer","components":[
          {"type":"NavMeshAgent","speed":3.5,"acceleration":20,"radius":0.1,"stoppingDistance":0.15},
          {"type":"CapsuleCollider","isTrigger":true,"radius":0.3,"height":1.8,"center":[0,0.9,0]},
          {"type":"Customer","people":["~/BodyA","~/BodyB"],"bascet":"Basket","plastic":"Bag",
           "happyParticular":"~/Happy","angryParticular":"~/Angry",
           "maxWaitTime":[)" + n(o.patience) + "," + n(o.patience) + R"(],"basketGradiant":["#FF0000","#0000FF"]}],
        "children":[
          {"name":"BodyA","components":[{"type":"Animator"}],"children":[{"name":"Bip01 R Hand","position":[0.3,1,0]}]},
          {"name":"BodyB","components":[{"type":"Animator"}],"children":[{"name":"Bip01 R Hand","position":[0.3,1,0]}]},
          {"name":"Badge","position":[0,2.2,0],"components":[{"type":"WantedProduct"}]},
          {"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]},
          {"name":"Angry","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":true,"duration":1}]}]})" +
         o.templatesExtra + R"(
    },
    "objects": [
      {"name":"Managers","children":[
        {"name":"Economy","components":[{"type":"EconomyManager"}]},
        {"name":"Popularity","components":[{"type":"PopularityControl"}]},
        {"name":"Pool","components":[{"type":"ObjectPooler","objectPoolItems":[{"objectName":"Money","objectPrefab":"MoneyNote","poolSize":4}]}]},
        {"name":"Ads","components":[{"type":"AdsManager"}]},
        {"name":"CheckOuts","components":[{"type":"CheckOutManager"}]},
        {"name":"Shelves","components":[{"type":"ShelvesManager","shelvesVaribles":[
          {"shelveType":"Vegetable","texture2D":"Vegetable"},{"shelveType":"Fruit","texture2D":"Fruit"}]}]},
        {"name":"Customers","components":[
          {"type":"CustomerProduckControl","targetProducts":[
            {"targetInfos":[{"shelveType":"Vegetable","ratio":1,"minCount":)" + std::to_string(o.listMin) +
                     R"(,"maxCount":)" + std::to_string(o.listMax) + R"(}]},
            {"targetInfos":[{"ratio":1,"minCount":1,"maxCount":3},{"ratio":1,"minCount":1,"maxCount":3}]}]},
          {"type":"CustomerSpawn","customerPrefab":"Customer","minSpawnInterval":)" + n(o.minSpawn) +
                     R"(,"maxSpawnInterval":)" + n(o.maxSpawn) + R"(},
          {"type":"CustomerManager","enter":["Store/Stage0/Entrance"],"exits":["Store/Stage0/Exit"]}]})" + o.managersExtra + R"(
      ]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"}],"children":[
        {"name":"Capacity","components":[{"type":"CapacityUpgrade","upgradeName":"Capacity","upgradeType":"Player","maxLevel":5,
          "startValue":0,"endValue":5,"costsList":[1,1,1,1,1]}]},
        {"name":"Profit","components":[{"type":"PlayerProfitUpgrade","upgradeName":"Profit","upgradeType":"Player","maxLevel":2,
          "startValue":1,"endValue":2,"costsList":[1,1]}]},
        {"name":"CashierSpeed","components":[{"type":"CashierSpeedUpgrade","upgradeName":"CashierSpeed","upgradeType":"Checkout",
          "maxLevel":2,"startValue":)" + n(o.cashierSeconds) + R"(,"endValue":)" + n(o.cashierSeconds) + R"(,"costsList":[1,1]}]}
      ]},
      {"name":"Store","components":[{"type":"NavMeshSurface"}],"children":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[30,1,30],"navigation":"Walkable"}]},
        {"name":"Stage0","components":[{"type":"StoreStage"}],"children":[
          {"name":"Entrance","position":[0,0,-12]},
          {"name":"BasketPoint","tag":"Enter","position":[0,1,-9],"components":[{"type":"BoxCollider","isTrigger":true,"size":[6,2,0.5]}]},
          {"name":"Exit","position":[4,0,-13]},
          {"name":"ShelveZone_Vegetable","position":[-5,0,5],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,-3],"size":[1.5,2,1.5]},
             {"type":"ShelveUnlockArea","shelvesType":"Vegetable","wantedMoney":)" + std::to_string(o.shelfPrice) +
                     R"(,"free":)" + (o.shelfFree ? "true" : "false") + R"(,"rewardedFree":)" +
                     (o.shelfRewarded ? "true" : "false") + R"(,
              "areaTypeName":"Vegetables","triggerType":"Shelves","buyImage":"Store/Stage0/ShelveZone_Vegetable/BuyMark",
              "fillArea":"Store/Stage0/ShelveZone_Vegetable/Marker","currentShelves":"Store/Stage0/ShelveZone_Vegetable/Shelf",
              "obstacle":"Store/Stage0/ShelveZone_Vegetable/Shelf","canvas":"Store/Stage0/ShelveZone_Vegetable/Label"}],
           "children":[
            {"name":"BuyMark"},{"name":"Marker"},{"name":"Label"},
            {"name":"Shelf","components":[{"type":"BoxCollider","size":[3,2,1],"center":[0,1,0],"navigation":"Ignore"},
               {"type":"NavMeshObstacle","size":[3,2,1],"center":[0,1,0]},
               {"type":"Shelves","shelveType":"Vegetable","baseItemList":[)" + slotRefs + R"(],
               "customerPoints":[{"point":"Store/Stage0/ShelveZone_Vegetable/Shelf/Point1"},
                                 {"point":"Store/Stage0/ShelveZone_Vegetable/Shelf/Point2"}]}],
             "children":[{"name":"Products","children":[)" + slots + R"(]},
               {"name":"Point1","position":[-0.8,0,-1.2]},{"name":"Point2","position":[0.8,0,-1.2]},
               {"name":"RefillZone","position":[0,0,-1],"components":[{"type":"BoxCollider","isTrigger":true,"size":[3,2,1],"center":[0,1,0]}]}]}
          ]},
          {"name":"CheckOutZone","position":[9,0,3],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
             {"type":"ChectUnlockArea","checkOut":"Store/Stage0/CheckOut","wantedMoney":)" + std::to_string(o.checkOutPrice) +
                     R"(,"areaTypeName":"Checkout","triggerType":"CheckOut","buyImage":"Store/Stage0/CheckOutZone/BuyMark")" +
                     spawnOnBuy + R"(}],
           "children":[{"name":"BuyMark"}]},
          {"name":"CheckOut","position":[5,0,0],
           "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,1.5],"size":[1.5,2,1.5]},
             {"type":"NavMeshObstacle","size":[2,1,1],"center":[0,0.5,0]},
             {"type":"CheckOut","orderTransforms":[)" + queueRefs + R"(],"moneyArea":"Store/Stage0/CheckOut/MoneyArea",
              "checkOutShadowTransform":"Store/Stage0/CheckOut/Shadow"}],
           "children":[)" + queue + R"(,
             {"name":"Counter","position":[0,0.5,0],"components":[{"type":"BoxCollider","size":[2,1,1],"navigation":"Ignore"}]},
             {"name":"Shadow"},
             {"name":"MoneyArea","position":[2.5,0,1],
              "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
                {"type":"MoneyArea","money":"PileNote","moneysParent":"Store/Stage0/CheckOut/MoneyArea/Slots","maxTimer":)" +
                     n(o.pileTimer) + R"(}],
              "children":[{"name":"Slots","children":[)" + pile + R"(]}]}]})" + o.stage0Extra + R"(
        ]}
      ]},
      {"name":"Player","tag":"Player","position":[0,0,-5],
       "components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
          {"type":"PlayerMovement","myAnimator":"Player"},
          {"type":"PlayerTrigger","myAnimator":"Player","buyWaitTime":0.5},{"type":"Animator"}],
       "children":[{"name":"StackAnchor","position":[0,1,0.6],"components":[{"type":"StackObjects"}]},
                   {"name":"BascetAnchor","position":[0,1,0.6],"components":[{"type":"BascetStack"}]})" + o.playerExtra + R"(]}
    ]})";
}

}  // namespace grocer::testing
