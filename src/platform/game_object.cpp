#include "platform/game_object.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace grocer {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (adopted_) scene_.OnActiveChanged(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  if (!component->type) component->type = ComponentRegistry::Instance().FindByType(typeid(*component));
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  const size_t hearersBefore = triggerHearers_, stayHearersBefore = stayHearers_;
  triggerHearers_ += c.hearsTriggers();
  stayHearers_ += c.hearsStays();
  HearersChanged(hearersBefore, stayHearersBefore);
  if (adopted_) scene_.OnComponentAttached(c);
  return c;
}

void GameObject::OnParentChanged() {
  scene_.OnRootChanged(*this);
  if (adopted_) scene_.OnActiveChanged(*this);
}

int GameObject::RootIndex() const { return scene_.RootIndex(*this); }

void GameObject::RemoveDestroyedComponents() {
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](const auto& c) { return c->destroyed_; }),
                    components_.end());
  const size_t hearersBefore = triggerHearers_, stayHearersBefore = stayHearers_;
  triggerHearers_ = static_cast<size_t>(
      std::count_if(components_.begin(), components_.end(), [](const auto& c) { return c->hearsTriggers(); }));
  stayHearers_ = static_cast<size_t>(
      std::count_if(components_.begin(), components_.end(), [](const auto& c) { return c->hearsStays(); }));
  HearersChanged(hearersBefore, stayHearersBefore);
}

void GameObject::HearersChanged(size_t triggerHearersBefore, size_t stayHearersBefore) {
  // The physics step takes who hears its colliders' contacts as it was, until they change.
  const bool changed = (triggerHearersBefore > 0) != (triggerHearers_ > 0) || stayHearersBefore != stayHearers_;
  if (changed && transform_.listedColliders_ > 0) PhysicsWorld::Instance().ObjectChanged(*this);
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_.parent();
  // Reads the parent's stored flag rather than walking up the tree, so a parent has to be
  // refreshed before its children.
  activeInHierarchy_ = activeSelf_ && adopted_ && (!parent || parent->gameObject().activeInHierarchy_);
}

}  // namespace grocer
