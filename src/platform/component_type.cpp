#include "platform/component_type.h"

#include <cassert>

#include "platform/log.h"

namespace grocer {

const FieldInfo* ComponentType::FindField(const std::string& field) const {
  auto it = fields.find(field);
  return it == fields.end() ? nullptr : &it->second;
}

const MethodInfo* ComponentType::FindMethod(const std::string& method) const {
  auto it = methods.find(method);
  return it == methods.end() ? nullptr : &it->second;
}

// Returns the first live match in the object's component order, or null.
Component* ComponentType::FindOn(const GameObject& object) const {
  for (const auto& c : object.components())
    if (!c->IsDestroyed() && isInstance(*c)) return c.get();
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  assert(!types_.count(type.name) && "component registered twice");
  // A late registration makes the next Find run the merge pass again.
  merged_ = false;
  auto& slot = types_[type.name];
  // The type lives on the heap, so the returned reference stays valid as more types are added.
  slot = std::make_unique<ComponentType>(std::move(type));
  return *slot;
}

void ComponentRegistry::RegisterTypeIndex(std::type_index index, const std::string& name) { byIndex_[index] = name; }

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  MergeBases();
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) {
  auto it = byIndex_.find(type);
  // Going through Find ensures the bases are merged here too.
  return it == byIndex_.end() ? nullptr : Find(it->second);
}

// Registration order across files is not defined, so inherited fields are merged on first use.
void ComponentRegistry::MergeBases() {
  if (merged_) return;
  merged_ = true;
  std::function<void(ComponentType&)> merge = [&](ComponentType& type) {
    if (type.inherited || type.baseName.empty()) return;
    type.inherited = true;
    auto base = types_.find(type.baseName);
    if (base == types_.end()) {
      Log::Error("component " + type.name + " inherits from unknown " + type.baseName);
      return;
    }
    merge(*base->second);
    for (const auto& [name, field] : base->second->fields) type.fields.emplace(name, field);
    for (const auto& [name, method] : base->second->methods) type.methods.emplace(name, method);
    for (const auto& name : base->second->required) type.required.push_back(name);
    if (!type.savedKeys) type.savedKeys = base->second->savedKeys;
    if (!type.check) type.check = base->second->check;
    if (type.floorRole == FloorRole::None) type.floorRole = base->second->floorRole;
    if (!type.opens) type.opens = base->second->opens;
  };
  for (auto& [name, type] : types_) merge(*type);
}

}  // namespace grocer
