// The small store of store_scene.h with the boosts on top: the offer panels (free and video
// skateboard, free and video capacity, money) with their watch and decline buttons, the boost
// badges, the HUD's megaphone button, the customer spawner, and a skateboard on the shopkeeper.
// Every reward grants what the game's scene grants: a badge (AddInfo) and the panel closed, or
// 100 money for the money offer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/store_scene.h"

namespace grocer::testing {

// Badge lengths in seconds. They go into the badge's `second` field with `minute` at 0, so 90 is
// passed on as 0 minutes 90 and not as 1 minute 30.
struct BoostSceneOptions {
  float skateSeconds = 90;     ///< length of every skateboard badge
  float capacitySeconds = 90;
  float megaphoneSeconds = 60;
};

// Parses the small store's JSON, adds templates and objects to it and returns the whole scene as
// text. Objects refer to each other by path or template name, so renaming one here means changing
// each string that points to it.
inline std::string BoostSceneJson(const BoostSceneOptions& o = {}) {
  using nlohmann::json;
  json scene = json::parse(StoreSceneJson());
  // Builds one event entry. A null `arg` is left out altogether, while 0 and false are real values
  // and are kept.
  auto call = [](const std::string& target, const std::string& component, const std::string& method, json arg = nullptr) {
    json c = {{"target", target}, {"component", component}, {"call", method}};
    if (!arg.is_null()) c["arg"] = arg;
    return c;
  };
  // `type` is both the component type and the start of the object's name, so the CapacityBadge
  // template holds an object named MaxCapacityBadge. The `timer` path must match the name of the
  // child built below.
  auto badge = [](const std::string& type, float seconds) {
    return json{{"name", type + "Badge"},
                {"components",
                 {{{"type", "RectTransform"}, {"sizeDelta", {300, 120}}},
                  {{"type", type}, {"timer", "~/Timer"}, {"minute", 0}, {"second", seconds}}}},
                {"children", {{{"name", "Timer"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
  };
  // `extra` is one more component for the button, or null for none. Without `onClick` the button
  // gets an empty list of calls.
  auto button = [](const std::string& name, json extra, json onClick = json::array()) {
    json components = {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}, {"onClick", onClick}}};
    if (!extra.is_null()) components.push_back(extra);
    return json{{"name", name}, {"components", components}};
  };
  const std::string boosts = "HUD/Boosts";
  // The reward comes first, then the panel closes. The number picks the badge: 1 for capacity, 2
  // for the skateboard, 3 for the megaphone. DisablePanel gets false here and true when the offer
  // is declined.
  auto take = [&](int reward) {
    return json::array({call(boosts, "RvPanelControl", "AddInfo", reward), call(boosts, "RvPanelControl", "DisablePanel", false)});
  };
  auto decline = json::array({call(boosts, "RvPanelControl", "DisablePanel", true)});
  // The Watch button has no onClick calls; its reward hangs on OnRewardGained. The path to
  // NoThanks is built from `name`, so the panel has to be a direct child of HUD under that name.
  auto videoPanel = [&](const std::string& name, const std::string& placement, json gained) {
    return json{{"name", name},
                {"components", {{{"type", "RectTransform"}}}},
                {"children",
                 {button("Watch", {{"type", "RvButton"}, {"rewardName", placement}, {"noThanksBtn", "HUD/" + name + "/NoThanks"},
                                   {"OnRewardGained", gained}}),
                  button("NoThanks", nullptr, decline)}}};
  };
  // No video here: the Take button grants its reward straight from onClick.
  auto freePanel = [&](const std::string& name, int reward) {
    return json{{"name", name}, {"components", {{{"type", "RectTransform"}}}}, {"children", {button("Take", nullptr, take(reward)), button("NoThanks", nullptr, decline)}}};
  };
  // Borrows the two calls of `take` and replaces the first, so the 0 never reaches AddInfo and
  // only the closing of the panel is kept.
  json money = take(0);
  money[0] = call("Managers/Economy", "EconomyManager", "AddCurrency", 100);

  scene["templates"]["SkateBadge"] = badge("Skate", o.skateSeconds);
  scene["templates"]["CapacityBadge"] = badge("MaxCapacity", o.capacitySeconds);
  scene["templates"]["MegaphoneBadge"] = badge("MegaphoneInfo", o.megaphoneSeconds);
  // Each of the three reward templates sets one flag of RewardObj and has a trigger sphere of
  // radius 1. This one also needs the Board child, which `rotObj` points to.
  scene["templates"]["SkateReward"] = {{"name", "SkateReward"},
                                       {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1}}, {{"type", "RewardObj"}, {"skate", true}, {"rotObj", "~/Board"}}}},
                                       {"children", {{{"name", "Board"}}}}};
  scene["templates"]["CapacityReward"] = {{"name", "CapacityReward"},
                                          {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1}}, {{"type", "RewardObj"}, {"capacity", true}}}}};
  scene["templates"]["MoneyReward"] = {{"name", "MoneyReward"},
                                       {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1}}, {{"type", "RewardObj"}, {"money", true}}}}};

  // A reference into `scene`, so what is pushed here ends up in the returned text. Elements are
  // looked up afresh each time, because a push_back on the array may move them.
  json& objects = scene["objects"];
  objects[0]["children"].push_back({{"name", "Ads"}, {"components", {{{"type", "AdsManager"}, {"targetTime", 100000}}}}});
  objects[0]["children"].push_back({{"name", "Customers"}, {"components", {{{"type", "CustomerSpawn"}, {"minSpawnInterval", 2}}}}});
  // The free and the video offer of a boost share one badge template, so both run for the same
  // time. The megaphone button only adds its badge, as it has no panel to close.
  objects.push_back(
      {{"name", "HUD"},
       {"components", {{{"type", "Canvas"}}, {{"type", "UIManager"}, {"megaPhone", "HUD/Megaphone"}}}},
       {"children",
        {button("Megaphone", {{"type", "Megaphone"}, {"upgradeName", "Megaphone"}, {"OnRewardGained", json::array({call(boosts, "RvPanelControl", "AddInfo", 3)})}}),
         {{"name", "Boosts"},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "RvPanelControl"},
             {"moneyRvPanel", "HUD/MoneyPanel"}, {"capacityRvPanel", "HUD/CapacityPanel"}, {"freeCapacityPanel", "HUD/FreeCapacityPanel"},
             {"skateRvPanel", "HUD/SkatePanel"}, {"freeSkatePanel", "HUD/FreeSkatePanel"},
             {"skateInfo", "SkateBadge"}, {"freeSkateInfo", "SkateBadge"}, {"capacityInfo", "CapacityBadge"},
             {"freeCapacityInfo", "CapacityBadge"}, {"megaPhoneInfo", "MegaphoneBadge"}}}}},
         videoPanel("SkatePanel", "Skate", take(2)), videoPanel("CapacityPanel", "Capacity", take(1)), videoPanel("MoneyPanel", "Money", money),
         freePanel("FreeSkatePanel", 2), freePanel("FreeCapacityPanel", 1)}}});
  // The player comes from the base scene and is found by name; if no object had that name, the
  // skateboard would be left out without an error.
  for (json& object : objects)
    if (object["name"] == "Player") {
      // The board starts inactive. Its name must stay in step with the Player/Skate path handed to
      // PlayerMovement just below.
      object["children"].push_back({{"name", "Skate"}, {"active", false}});
      for (json& c : object["components"])
        if (c["type"] == "PlayerMovement") c["skate"] = "Player/Skate";
    }
  return scene.dump();
}

}  // namespace grocer::testing
