// Scene: the world of the running game. It owns every game object, runs the component lifecycle
// (awake, enable, start, update, late update, disable, destroy) and frees destroyed objects at the
// end of the frame. Loading another scene file clears everything except objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/template_ref.h"

namespace grocer {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new object, active, under `parent` (or at the root). With `adopt` false the object stays
  // outside the lifecycle until Adopt is called on its root: the loader fills a whole tree in
  // before anything wakes.
  GameObject& CreateObject(const std::string& name, Transform* parent = nullptr, bool adopt = true);
  // Brings a freshly built tree to life: components wake (lowest execution order first, then in
  // hierarchy order), then are enabled.
  void Adopt(GameObject& root);
  void Adopt(const std::vector<GameObject*>& roots);
  // Frees an object the loader built but never adopted (a failed load): it never woke, so it has
  // no lifecycle to end and goes at once.
  void DiscardUnadopted(GameObject& object);

  // Destruction is deferred to the end of the frame (or `delay` seconds of game time later).
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);

  GameObject* Find(const std::string& path) const;  ///< "Root/Child/Grandchild"
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::vector<GameObject*> AllObjects() const;       ///< in creation order
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Grows whenever a component joins the scene (attached to a live object, or adopted with a
  // loaded one): a search that found nothing stays right until this changes.
  uint64_t ArrivalCount() const { return arrivals_; }

  // Templates (prefabs) declared by the loaded scene files, by name.
  void AddTemplate(std::shared_ptr<const Template> templ);
  std::shared_ptr<const Template> GetTemplate(const std::string& name) const;

  // Frame stages, called by the engine's frame in order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void NotifyApplicationQuit();

  // Frees every object not kept across loads (scene change), or everything.
  void Clear(bool keepPersistent = true);

  // Engine use: lifecycle hooks that objects and components call.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& root);
  void OnRootChanged(GameObject& object);
  void OnComponentEnabledChanged(Component& component);
  int RootIndex(const GameObject& object) const;

 private:
  void Wake(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  // Frees the object at once but leaves its (now empty) slot in objects_ until CloseFreedSlots.
  void FreeObject(GameObject& object);
  void CloseFreedSlots();
  void Unlist(Component& component);
  void DestroyNow(GameObject& object);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updaters_;       // overrides Update; null once freed
  std::vector<Component*> lateUpdaters_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;  ///< game time
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> persistent_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
  bool listsDirty_ = false;
  bool freedSlots_ = false;  // objects_ holds empty slots of objects freed in this batch
  uint64_t arrivals_ = 0;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o || o->IsBeingDestroyed() || !o->adopted_) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->IsBeingDestroyed() || !o->adopted_) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace grocer
