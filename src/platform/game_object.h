// GameObject: one object of the store's scene: a name, a tag and layer, an active flag, its
// transform and its components. The Scene owns every game object; everything else refers to it
// through Ref<GameObject>.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace grocer {

class Component;
class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string objectName);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool IsBeingDestroyed() const { return destroying_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // How many of components() hear triggers (destroyed ones included until they are removed):
  // the physics step asks for each contact, and most objects have none.
  size_t triggerHearerCount() const { return triggerHearers_; }
  size_t stayHearerCount() const { return stayHearers_; }  ///< those of them that hear stays

  // The scene description this object was built from (shared by copies); Instantiate of a
  // live object rebuilds from it.
  std::shared_ptr<const nlohmann::json> source;

  // Engine use.
  Component& AttachComponent(std::unique_ptr<Component> component);
  void OnParentChanged();
  int RootIndex() const;
  void RemoveDestroyedComponents();

 private:
  friend class Scene;
  void RefreshActiveInHierarchy();
  void HearersChanged(size_t triggerHearersBefore, size_t stayHearersBefore);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  Scene& scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  size_t triggerHearers_ = 0;
  size_t stayHearers_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true once the scene adopts the object
  bool destroying_ = false;
  bool adopted_ = false;            // false while a loader is still filling it in
  // Where the scene keeps it (its list of objects, and of roots while it is one), so freeing
  // one object costs the same however many there are.
  size_t sceneSlot_ = 0;
  size_t rootSlot_ = static_cast<size_t>(-1);
};

}  // namespace grocer

#include "platform/game_object_inl.h"
