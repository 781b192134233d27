// The loop store of loop_scene.h with what the quest steps watch added: a mop stand, a dirt
// controller, two baskets, a delivery manager without a vehicle (it unloads at once), a counter
// attendant (not hired until a test hires it), and one object per quest step under "Quests".
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/loop_scene.h"

namespace grocer::testing {

inline nlohmann::json QuestStepsJson() {
  return nlohmann::json::parse(R"([
    {"name":"TakeMop","components":[{"type":"TakeMopQuest","mopArea":"Cleaning"}]},
    {"name":"BreakMop","components":[{"type":"BreakMopQuest","mopArea":"Cleaning"}]},
    {"name":"UnlockShelf","components":[{"type":"UnlockShelfQuest","buyTrigger":"Store/Stage0/ShelveZone_Vegetable"}]},
    {"name":"RefillShelf","components":[{"type":"RefillShelf","shelveUnlockArea":"Store/Stage0/ShelveZone_Vegetable"}]},
    {"name":"WaitProduct","components":[{"type":"WaitProductQuest","vehicleProductManager":"Delivery"}]},
    {"name":"Collider","position":[12,0,-12],
     "components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[2,2,2]},{"type":"ColliderQuest"}]},
    {"name":"Look","components":[{"type":"LookQuest","lookTime":2}]},
    {"name":"Happy","components":[{"type":"IncreaseHappy","targetHappy":60,"popularityControl":"Managers/Popularity"}]},
    {"name":"Serve","components":[{"type":"TargetCountQuest","targetCount":2,"checkOut":"Store/Stage0/CheckOut"}]},
    {"name":"Clean","components":[{"type":"CleanQuest","targetCount":2,"dirtController":"Cleaning"}]},
    {"name":"Upgrade","components":[{"type":"UpgradeQuest","targetCount":2,"upgrade":"Upgrades/Capacity"}]},
    {"name":"Baskets","components":[{"type":"MultipleBaskets","targetIndex":2,"bascets":["Baskets/B0","Baskets/B1"]}]},
    {"name":"Refills","components":[{"type":"MultiplaRefillQuest","targetIndex":2}]},
    {"name":"ShelfTypes","components":[{"type":"MultipleShelfType","targetIndex":1,
                                        "neededUnlockObject":["Store/Stage0/ShelveZone_Vegetable"]}]},
    {"name":"Earn","components":[{"type":"MoneyControl","targetMoney":50}]},
    {"name":"Spend","components":[{"type":"MoneyControl","targetMoney":50,"spend":true}]},
    {"name":"Wake","components":[{"type":"WakeWorkerQuest","worker":"Attendant"}]}
  ])");
}

// `extraObjects` go beside the store's objects (a quest manager, a HUD).
inline std::string QuestSceneJson(const nlohmann::json& extraObjects = nlohmann::json::array(),
                                  const LoopSceneOptions& o = {}) {
  nlohmann::json scene = nlohmann::json::parse(LoopSceneJson(o));
  nlohmann::json& objects = scene["objects"];
  objects.push_back({{"name", "Cleaning"}, {"components", {{{"type", "MopArea"}}, {{"type", "DirtController"}}}}});
  objects.push_back({{"name", "Baskets"},
                     {"children",
                      {{{"name", "B0"}, {"components", {{{"type", "Bascet"}}}}},
                       {{"name", "B1"}, {"components", {{{"type", "Bascet"}}}}}}}});
  objects.push_back({{"name", "Delivery"}, {"components", {{{"type", "VehicleProductManager"}}}}});
  objects.push_back({{"name", "Attendant"}, {"components", {{{"type", "RayonWorker"}}}}});
  objects.push_back({{"name", "Quests"}, {"children", QuestStepsJson()}});
  for (const auto& extra : extraObjects) objects.push_back(extra);
  return scene.dump();
}

}  // namespace grocer::testing
