// SceneEvent: an event whose first listeners are written in the scene file, as calls of methods
// that components declare (a quest's start actions, a zone's onBuy, a reward, a button click):
//
//   "onBuy": [ { "target": "Store/Stage1", "component": "GameObject", "call": "SetActive", "arg": true },
//              { "target": "UI/Quest", "component": "QuestManager", "call": "NextQuest" } ]
//
// The scene's calls run first, then listeners added by code.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/field_codec.h"
#include "platform/ref.h"

namespace grocer {

class GameObject;
struct ComponentType;
struct MethodInfo;

struct SceneCall {
  Ref<GameObject> target;
  const ComponentType* type = nullptr;  ///< null for the built-in GameObject calls
  std::string method;
  nlohmann::json arg;
};

class SceneEvent {
 public:
  void Invoke();
  ListenerId AddListener(std::function<void()> fn) { return runtime_.Add(std::move(fn)); }
  template <class T>
  ListenerId AddListener(T* owner, void (T::*method)()) {
    return runtime_.Add(owner, method);
  }
  void RemoveListener(ListenerId id) { runtime_.Remove(id); }
  template <class T>
  void RemoveListener(T* owner, void (T::*method)()) {
    runtime_.Remove(owner, method);
  }
  void RemoveAllListeners() { runtime_.RemoveAll(); }

  std::vector<SceneCall> calls;

 private:
  Event<> runtime_;
};

template <>
struct FieldCodec<SceneEvent> {
  static void Decode(SceneEvent& out, const nlohmann::json& v, LoadContext& ctx);
};

}  // namespace grocer
