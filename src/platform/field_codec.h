// Field codecs: how a value written in a scene file becomes a field of a component. Plain values
// are decoded at once; references to objects, components and templates are resolved after the
// whole file has been built, so a scene may point forwards. Every error names the file, the
// object path and the field.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/color.h"
#include "platform/field_names.h"
#include "platform/ref.h"
#include "platform/template_ref.h"

namespace grocer {

class GameObject;
class Scene;
class Transform;
class Component;

// A whole number from the file, refused unless it fits `min..max` (a 4294967306 in an int field
// would otherwise wrap round to 10).
long long DecodeWholeNumber(const nlohmann::json& v, long long min, unsigned long long max, LoadContext& ctx);
// A number from the file, refused unless it is finite and fits a float (1e39 would become
// infinity, and the objects placed with it NaN).
float DecodeFloat(const nlohmann::json& v, LoadContext& ctx);

template <class T>
  requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
  static void Decode(T& out, const nlohmann::json& v, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean() && !v.is_number_integer()) ctx.Fail("expected true or false");
      // Read wide: 4294967296 is "not zero", not 0 after a wrap.
      out = v.is_boolean() ? v.get<bool>() : v.is_number_unsigned() ? v.get<unsigned long long>() != 0 : v.get<long long>() != 0;
    } else if constexpr (std::is_integral_v<T>) {
      static_assert(sizeof(T) <= sizeof(long long), "wider than the file's whole numbers");
      if (!v.is_number_integer()) ctx.Fail("expected a whole number");
      out = static_cast<T>(DecodeWholeNumber(v, static_cast<long long>(std::numeric_limits<T>::min()),
                                             static_cast<unsigned long long>(std::numeric_limits<T>::max()), ctx));
    } else if constexpr (std::is_same_v<T, float>) {
      out = DecodeFloat(v, ctx);
    } else {
      if (!v.is_number()) ctx.Fail("expected a number");
      out = v.get<T>();
      if (!std::isfinite(static_cast<double>(out))) ctx.Fail("expected a finite number");
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void Decode(std::string& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail("expected a string");
    out = v.get<std::string>();
  }
};

template <class E>
  requires NamedEnum<E>
struct FieldCodec<E> {
  static void Decode(E& out, const nlohmann::json& v, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (v.is_number_integer()) {
      out = static_cast<E>(DecodeWholeNumber(v, 0, names.size() - 1, ctx));
      return;
    }
    if (v.is_string())
      for (size_t i = 0; i < names.size(); ++i)
        if (v.get<std::string>() == names[i]) {
          out = static_cast<E>(i);
          return;
        }
    ctx.Fail("unknown value " + v.dump());
  }
};

void DecodeFloats(float* out, int count, const nlohmann::json& v, LoadContext& ctx);

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void Decode(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& v, LoadContext& ctx) {
    DecodeFloats(&out[0], N, v, ctx);
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void Decode(glm::quat& out, const nlohmann::json& v, LoadContext& ctx);
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
  static void Decode(Color& out, const nlohmann::json& v, LoadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Decode(std::vector<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list");
    // Sized first: resolutions put off until later keep pointers into the elements.
    out.clear();
    out.resize(v.size());
    std::string field = ctx.field;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<T>::Decode(out[i], v[i], ctx);
    }
    ctx.field = field;
  }
};

// Object, transform and component references, by path.
GameObject* ResolveObjectReference(const nlohmann::json& v, LoadContext& ctx, bool& isNull);
Transform* TransformOf(GameObject& object);
template <class T>
T* FindComponentOn(GameObject& object);

template <class T>
struct FieldCodec<Ref<T>> {
  static void Decode(Ref<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) ctx.Fail("expected an object path");
    LoadContext at = ctx;  // keeps the place for the message
    at.deferred.clear();
    Ref<T>* target = &out;
    ctx.deferred.push_back([target, v, at]() mutable {
      bool isNull = false;
      GameObject* object = ResolveObjectReference(v, at, isNull);
      if (isNull) return;
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = object;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = TransformOf(*object);
      } else {
        T* component = FindComponentOn<T>(*object);
        if (!component) at.Fail("object '" + v.get<std::string>() + "' has no " + at.TypeName(typeid(T)));
        *target = component;
      }
    });
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Decode(TemplateRef& out, const nlohmann::json& v, LoadContext& ctx);
};

template <class S>
  requires DescribedStruct<S>
struct FieldCodec<S> {
  struct Builder {
    S* target;
    const nlohmann::json* values;
    LoadContext* ctx;
    std::vector<std::string> known;
    template <class M>
    void Field(const char* name, M S::*member) {
      known.push_back(name);
      auto it = values->find(name);
      if (it == values->end()) return;
      std::string field = ctx->field;
      ctx->field = field + "." + name;
      FieldCodec<M>::Decode(target->*member, *it, *ctx);
      ctx->field = field;
    }
  };
  static void Decode(S& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object of fields");
    Builder b{&out, &v, &ctx, {}};
    StructFields<S>::Describe(b);
    for (auto it = v.begin(); it != v.end(); ++it)
      if (std::find(b.known.begin(), b.known.end(), it.key()) == b.known.end())
        ctx.Fail("unknown field '" + it.key() + "'");
  }
};

// Arguments of scene-called methods: plain values and enums only.
template <class T>
void DecodeArgument(T& out, const nlohmann::json& arg) {
  LoadContext ctx;
  ctx.file = "(call)";
  FieldCodec<T>::Decode(out, arg, ctx);
}

}  // namespace grocer
