// ObjectPooler: ready-made, inactive copies of objects the store spawns often (the money notes
// that fly to the player, the dust puffs of landing furniture), handed out by pool name. A copy
// goes back to its pool when its user deactivates it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/field_names.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/template_ref.h"

namespace grocer {

struct ObjectPoolItem {
  std::string objectName;  ///< the pool's name
  TemplateRef objectPrefab;
  int poolSize = 10;       ///< copies made at start
};

template <>
struct StructFields<ObjectPoolItem> {
  template <class B>
  static void Describe(B& t) {
    t.Field("objectName", &ObjectPoolItem::objectName);
    t.Field("objectPrefab", &ObjectPoolItem::objectPrefab);
    t.Field("poolSize", &ObjectPoolItem::poolSize);
  }
};

class ObjectPooler : public Singleton<ObjectPooler> {
 public:
  std::vector<ObjectPoolItem> objectPoolItems;
  std::map<std::string, std::vector<Ref<GameObject>>> pooledObjects;  ///< every copy made, by pool
  std::map<std::string, TemplateRef> objectPrefabMap;

  void Awake() override { InitializePool(); }
  void InitializePool();

  // An inactive copy of the named pool, activated, as its T; a new copy when all are in use.
  template <class T>
  T* GetPooledObject(const std::string& objectName);

 private:
  GameObject* TakeInactive(const std::string& objectName);
  GameObject* Grow(const std::string& objectName);
};

template <class T>
T* ObjectPooler::GetPooledObject(const std::string& objectName) {
  if (GameObject* copy = TakeInactive(objectName)) return copy->GetComponent<T>();
  GameObject* copy = Grow(objectName);
  if (!copy) return nullptr;
  T* component = copy->GetComponent<T>();
  if (!component) {
    Log::Error("Pooled object has no component of type " + TypeName<T>());
    Engine::Instance().scene().Destroy(*copy);
    pooledObjects[objectName].pop_back();
    return nullptr;
  }
  return component;
}

}  // namespace grocer
