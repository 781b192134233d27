// Template members of GameObject; included at the end of game_object.h.
#pragma once

#include "platform/component.h"

namespace grocer {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  // Taken before the move: ownership passes to the list, but the component stays at the same heap
  // address, so the reference remains valid.
  T& ref = *component;
  // Needs the concrete T, which AttachComponent no longer sees behind its Component pointer.
  Component::DetectOverrides<T>(ref);
  AttachComponent(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = c->template As<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = c->template As<T>()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    // An inactive object is passed over, but the walk still goes on to its parents.
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* found = go.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Gathers every match in the subtree to return the first, so the cost is that of the full
  // search.
  std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  // Tests the object's own flag, so a search started on an active object beneath an inactive
  // parent still finds components. An inactive object cuts off its whole subtree. Results come
  // depth first, an object's own components ahead of its children's.
  if (!includeInactive && !activeSelf_) return;
  for (T* c : GetComponents<T>()) out.push_back(c);
  for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
}

}  // namespace grocer
