#include "app/state_dump.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "quests/quest_manager.h"

namespace grocer {

namespace {

void DumpObject(const GameObject& object, nlohmann::json& list) {
  nlohmann::json entry;
  entry["path"] = object.transform().Path();
  entry["active"] = object.activeInHierarchy();
  glm::vec3 p = object.transform().position();
  entry["position"] = {p.x, p.y, p.z};
  for (const auto& c : object.components())
    if (!c->IsDestroyed()) c->Describe(entry);
  list.push_back(std::move(entry));
  for (const Transform* child : object.transform().children()) DumpObject(child->gameObject(), list);
}

}  // namespace

nlohmann::json DumpState() {
  nlohmann::json state;
  state["frame"] = Time::frameCount;
  state["time"] = Time::time;
  state["scene"] = Engine::Instance().activeScenePath();
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : PlayerPrefs::All()) {
    if (value.type == PrefValue::Type::Int) prefs[key] = {{"type", "int"}, {"value", value.i}};
    else prefs[key] = {{"type", "float"}, {"value", value.f}};
  }
  state["prefs"] = std::move(prefs);
  // The guided quest the player is on, so a script can walk to its goal.
  if (const QuestManager* quests = Engine::Instance().scene().FindObjectOfType<QuestManager>(true))
    state["quest"] = quests->QuestState();
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : Engine::Instance().scene().roots()) DumpObject(*root, objects);
  state["objects"] = std::move(objects);
  return state;
}

}  // namespace grocer
