// Component: the base of every game class. The scene calls its lifecycle in a fixed order
// (Awake once when first active, OnEnable/OnDisable as it turns on and off, Start once before its
// first Update, Update and LateUpdate every frame, OnDestroy when it is freed), and the physics
// world reports trigger contacts to it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace grocer {

class Collider;
class GameObject;
class Transform;
struct ComponentType;

// What GetComponent<T> knows of each concrete component class: for every class T asked about so
// far, whether this class is a T. A lookup then compares small numbers; the type info is walked
// once per pair of classes, not on every call.
class ComponentClass {
 public:
  template <class T>
  static const ComponentClass& Of() {
    static const ComponentClass cls;
    return cls;
  }
  // A number of its own for each class GetComponent is asked for.
  template <class T>
  static uint32_t QueryId() {
    static const uint32_t id = nextQueryId_++;
    return id;
  }
  // `find` works the answer out the first time: true when the component is a T.
  template <class Find>
  bool Is(uint32_t queryId, Find find) const {
    if (queryId >= answers_.size()) answers_.resize(queryId + 1, kUnknown);
    if (answers_[queryId] == kUnknown) answers_[queryId] = find() ? kYes : kNo;
    return answers_[queryId] == kYes;
  }

 private:
  static constexpr int8_t kUnknown = -1, kNo = 0, kYes = 1;
  static inline uint32_t nextQueryId_ = 0;
  mutable std::vector<int8_t> answers_;  // by query id
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  // This component as a T, or null: what a dynamic_cast would say, answered from the class's
  // table after the first time.
  template <class T>
  T* As();
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines run until they finish, are stopped, or their object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Lifecycle, in the order the scene calls it.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Extra facts for the state dump (a label's text, a button's interactable flag).
  virtual void Describe(nlohmann::json&) const {}

  // Whether its class overrides a trigger callback: the physics world calls only those; and
  // whether it overrides OnTriggerStay, which is what a contact costs every step.
  bool hearsTriggers() const { return hearsTriggers_; }
  bool hearsStays() const { return hearsStays_; }
  // A class whose OnTriggerStay reacts only to objects of one tag declares it as
  // `static constexpr const char* kStaysOnlyFromTag`: the physics world then tells it no other
  // object's stays. Null: it hears everyone's.
  const char* staysOnlyFromTag() const { return staysOnlyFromTag_; }

  // Set when the component's class is registered for scene files.
  const ComponentType* type = nullptr;

  // Lists a component for the update passes only if its class overrides them, so a component
  // with nothing to do each frame costs nothing.
  template <class T>
  static void DetectOverrides(Component& c) {
    c.updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c.lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    using TriggerCall = void (Component::*)(Collider&);
    c.hearsTriggers_ = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCall> ||
                       !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall> ||
                       !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCall>;
    c.hearsStays_ = !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall>;
    if constexpr (requires { T::kStaysOnlyFromTag; }) c.staysOnlyFromTag_ = T::kStaysOnlyFromTag;
    c.class_ = &ComponentClass::Of<T>();
  }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  bool updates_ = false;        // overrides Update: listed for the update pass
  bool lateUpdates_ = false;
  bool hearsTriggers_ = true;  // true unless its class is known not to
  bool hearsStays_ = true;
  const char* staysOnlyFromTag_ = nullptr;
  // Where the scene lists it for the update passes (npos: not listed), so freeing it clears its
  // entry without a search.
  size_t updateSlot_ = static_cast<size_t>(-1);
  size_t lateUpdateSlot_ = static_cast<size_t>(-1);
  const ComponentClass* class_ = nullptr;  // its concrete class; null if made some other way
};

}  // namespace grocer

#include "platform/game_object.h"

namespace grocer {

// Inline: asked by every collider and agent every frame. The object keeps its own active flag
// up to date as it and its parents switch, so this reads three flags and walks nothing.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

// Inline too: every collider's shape, agent and rig asks for its transform each frame.
inline Transform& Component::transform() const { return gameObject_->transform(); }

template <class T>
T* Component::As() {
  auto isA = [this] { return dynamic_cast<T*>(this) != nullptr; };
  if (class_ && !class_->Is(ComponentClass::QueryId<T>(), isA)) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    if (class_) return static_cast<T*>(this);
  }
  return dynamic_cast<T*>(this);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace grocer
