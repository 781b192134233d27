// ComponentType: what the scene loader knows of a component class: how to make one, which fields
// a scene file may set, and which methods scene-wired events may call. Each component registers
// itself once, in its own .cpp:
//
//   GROCER_COMPONENT(EconomyManager, t) {
//     t.Field("currency", &EconomyManager::currency);
//     t.Field("currencyText", &EconomyManager::currencyText);
//     t.Method("AddCurrency", &EconomyManager::AddCurrency);
//   }
//
// Once a scene is built (names, parents and references in place) the loader asks each component
// the saved keys it will write (`WritesKeys`, refused when two components share one) and runs its
// whole-component check (`CheckAfterLoad`, for rules that join several fields).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/field_codec.h"

namespace grocer {

class Component;

struct FieldInfo {
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> apply;
};

struct MethodInfo {
  std::function<void(Component&, const nlohmann::json& arg)> invoke;
  bool takesArgument = false;
  // Decodes an argument as a call would, failing through ctx: calls are checked at load, so a
  // call never meets a wrong argument mid-game.
  std::function<void(const nlohmann::json& arg, LoadContext& ctx)> checkArgument;
};

// What a component's trigger zone is to a player standing on the floor, for the loader's spacing
// rule (floor_spacing.h).
enum class FloorRole {
  None,
  Acts,       ///< standing on it does something: a purchase zone pays, a mini-game ring opens
  Workplace,  ///< the player stands here to work: a till, a money pile
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  ///< empty for abstract bases
  std::function<bool(const Component&)> isInstance;    ///< the component is of this type or derived
  std::map<std::string, FieldInfo> fields;
  std::map<std::string, MethodInfo> methods;
  // Fields a scene must set (to something other than null): the component cannot work without
  // them, so the loader refuses a scene that leaves one out.
  std::vector<std::string> required;
  // The built saved keys the component will write; empty when it writes none.
  std::function<std::vector<std::string>(const Component&)> savedKeys;
  // A problem with the component as a whole ("" when there is none), found once it is built.
  std::function<std::string(const Component&)> check;
  FloorRole floorRole = FloorRole::None;
  // For a zone that Acts: the objects it opens when bought (with everything below them), which
  // are not there to be touched while the zone still acts.
  std::function<std::vector<const GameObject*>(const Component&)> opens;
  std::string baseName;     ///< registered base whose fields, methods and checks are inherited
  int executionOrder = 0;   ///< lower wakes first within one loaded batch
  bool inherited = false;   // base merged in

  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
  // The component on `object` that is of this type, if any.
  Component* FindOn(const class GameObject& object) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  ComponentType& Add(ComponentType type);
  const ComponentType* Find(const std::string& name);
  const ComponentType* FindByType(std::type_index type);
  void RegisterTypeIndex(std::type_index index, const std::string& name);

 private:
  void MergeBases();
  std::map<std::string, std::unique_ptr<ComponentType>> types_;
  std::map<std::type_index, std::string> byIndex_;
  bool merged_ = false;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    type_.fields[name].apply = [member](Component& c, const nlohmann::json& value, LoadContext& ctx) {
      FieldCodec<M>::Decode(static_cast<T&>(c).*member, value, ctx);
    };
    return *this;
  }

  // A field kept behind the class's setter, which has more to do than store the value: decoded
  // over the current value, as a plain field is, then handed to the setter.
  template <class C, class G, class S>
  TypeBuilder& Field(const std::string& name, G (C::*getter)() const, void (C::*setter)(S)) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    using V = std::decay_t<G>;
    type_.fields[name].apply = [getter, setter](Component& c, const nlohmann::json& value, LoadContext& ctx) {
      T& target = static_cast<T&>(c);
      V decoded = (target.*getter)();
      FieldCodec<V>::Decode(decoded, value, ctx);
      (target.*setter)(decoded);
    };
    return *this;
  }

  // A method scene events may call: no argument, or one argument decoded from the call's "arg".
  template <class C, class R>
  TypeBuilder& Method(const std::string& name, R (C::*method)()) {
    type_.methods[name].invoke = [method](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*method)(); };
    return *this;
  }
  template <class C, class R, class A>
  TypeBuilder& Method(const std::string& name, R (C::*method)(A)) {
    using Arg = std::decay_t<A>;
    MethodInfo& info = type_.methods[name];
    info.takesArgument = true;
    info.invoke = [method](Component& c, const nlohmann::json& arg) {
      Arg value{};
      DecodeArgument(value, arg);
      (static_cast<T&>(c).*method)(value);
    };
    info.checkArgument = [](const nlohmann::json& arg, LoadContext& ctx) {
      Arg value{};
      FieldCodec<Arg>::Decode(value, arg, ctx);
    };
    return *this;
  }

  // The scene must set this field (see ComponentType::required).
  TypeBuilder& Required(const std::string& name) {
    type_.required.push_back(name);
    return *this;
  }

  // `keys(const T&)` returns the saved keys the component will write (see SavedKeys).
  template <class F>
  TypeBuilder& WritesKeys(F keys) {
    type_.savedKeys = [keys](const Component& c) -> std::vector<std::string> { return keys(static_cast<const T&>(c)); };
    return *this;
  }
  // `check(const T&)` returns what is wrong with the loaded component, or "".
  template <class F>
  TypeBuilder& CheckAfterLoad(F check) {
    type_.check = [check](const Component& c) -> std::string { return check(static_cast<const T&>(c)); };
    return *this;
  }

  // What its trigger zone is to a player on the floor (see FloorRole).
  TypeBuilder& OnTheFloor(FloorRole role) {
    type_.floorRole = role;
    return *this;
  }
  // `opens(const T&)` returns the objects a zone that Acts opens when bought (null ones are left out).
  template <class F>
  TypeBuilder& Opens(F opens) {
    type_.opens = [opens](const Component& c) -> std::vector<const GameObject*> {
      return opens(static_cast<const T&>(c));
    };
    return *this;
  }

  // Fields and methods of a registered base class, by its registered name.
  TypeBuilder& Inherit(const std::string& baseName) {
    type_.baseName = baseName;
    return *this;
  }
  TypeBuilder& ExecutionOrder(int order) {
    type_.executionOrder = order;
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    ComponentType type;
    type.name = name;
    if constexpr (!std::is_abstract_v<T>) {
      type.create = [] {
        auto c = std::make_unique<T>();
        Component::DetectOverrides<T>(*c);
        return std::unique_ptr<Component>(std::move(c));
      };
    }
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ComponentType& added = ComponentRegistry::Instance().Add(std::move(type));
    ComponentRegistry::Instance().RegisterTypeIndex(typeid(T), name);
    TypeBuilder<T> builder(added);
    describe(builder);
  }
};

}  // namespace grocer

// Registers component class `Type` under its own name; the block that follows describes it.
#define GROCER_COMPONENT(Type, builder)                                                      \
  static void GrocerDescribe_##Type(::grocer::TypeBuilder<Type>& builder);                   \
  static ::grocer::ComponentRegistrar<Type> grocerRegistrar_##Type(#Type, &GrocerDescribe_##Type); \
  static void GrocerDescribe_##Type([[maybe_unused]] ::grocer::TypeBuilder<Type>& builder)

namespace grocer {

template <class T>
T* FindComponentOn(GameObject& object) {
  return object.GetComponent<T>();
}

}  // namespace grocer
