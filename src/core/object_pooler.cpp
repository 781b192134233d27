/*
 * Fills each named pool with inactive copies up front, then hands out the first one that is
 * switched off. The active flag is the sole record of use, so a copy must be deactivated to become
 * available again. When none is free, the remembered prefab supplies another.
 */
#include "core/object_pooler.h"

#include "platform/component_type.h"

namespace grocer {

void ObjectPooler::InitializePool() {
  for (const ObjectPoolItem& item : objectPoolItems) {
    std::vector<Ref<GameObject>> copies;
    for (int i = 0; i < item.poolSize; ++i) {
      GameObject* copy = Instantiate(item.objectPrefab, &transform());
      if (!copy) break;
      copy->SetActive(false);
      copies.emplace_back(copy);
    }
    // If two items share a name, the later one's copies and prefab replace the earlier one's.
    pooledObjects[item.objectName] = std::move(copies);
    objectPrefabMap[item.objectName] = item.objectPrefab;
  }
}

GameObject* ObjectPooler::TakeInactive(const std::string& objectName) {
  auto pool = pooledObjects.find(objectName);
  if (pool == pooledObjects.end()) return nullptr;
  for (auto& copy : pool->second)
    if (copy && !copy->activeSelf()) {
      copy->SetActive(true);
      return copy.Get();
    }
  return nullptr;
}

// A dry pool grows by one copy (outside the pooler) and never shrinks.
GameObject* ObjectPooler::Grow(const std::string& objectName) {
  auto prefab = objectPrefabMap.find(objectName);
  if (prefab == objectPrefabMap.end()) {
    Log::Error("Object pool with name \"" + objectName + "\" doesn't exist.");
    return nullptr;
  }
  GameObject* copy = Instantiate(prefab->second);
  // Must go at the back: GetPooledObject removes the last entry when the new copy lacks the wanted
  // component.
  if (copy) pooledObjects[objectName].emplace_back(copy);
  return copy;
}

}  // namespace grocer

using grocer::ObjectPooler;
GROCER_COMPONENT(ObjectPooler, t) { t.Field("objectPoolItems", &ObjectPooler::objectPoolItems).ExecutionOrder(-900); }
