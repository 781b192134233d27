// Field names: what a header needs to make its own types readable from a scene file (enum value
// names, the fields of a plain record) and the loader's place and error, without the JSON that
// decoding takes. The codecs themselves are in field_codec.h, which only registrations include.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace grocer {

class GameObject;
class Scene;

// Bad scene data. The message is one line: "file: object 'path': field 'name': problem".
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the loader is, and the work it has put off until every object exists.
struct LoadContext {
  Scene* scene = nullptr;
  std::string file;
  std::string objectPath;
  std::string field;
  GameObject* object = nullptr;        ///< the object whose fields are being read ("." in paths)
  GameObject* instanceRoot = nullptr;  ///< root of the template copy being built ("~" in paths)
  std::vector<std::function<void()>> deferred;

  std::string Where() const;
  [[noreturn]] void Fail(const std::string& problem) const;
  // Resolves a reference path: "A/B" from the scene root, "~/B" from the template copy's root,
  // "." or "./B" from the object itself. Null when nothing is there.
  GameObject* ResolvePath(const std::string& path) const;
  std::string TypeName(const std::type_info& type) const;
};

// Enum names, so scene files can write "Vegetable" instead of 1. Specialise with
// GROCER_ENUM_NAMES(Type, "Name0", "Name1", ...) for enums whose values run 0, 1, 2, ...
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
  EnumNames<E>::names;
};

template <class E>
  requires NamedEnum<E>
const char* EnumName(E value) {
  auto index = static_cast<size_t>(value);
  return index < EnumNames<E>::names.size() ? EnumNames<E>::names[index] : "";
}

// Plain records inside components (a pool description, a product table row). Specialise:
//   template <> struct StructFields<ObjectPoolItem> {
//     template <class B> static void Describe(B& t) { t.Field("poolSize", &ObjectPoolItem::poolSize); }
//   };
template <class S>
struct StructFields;

template <class S>
concept DescribedStruct = requires {
  sizeof(StructFields<S>);
};

// How a field of type T is read from the file: specialised in field_codec.h and beside the
// types with a notation of their own.
template <class T, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no scene codec for this field type");
};

}  // namespace grocer

#define GROCER_ENUM_NAMES(Type, ...)                                         \
  template <>                                                                \
  struct grocer::EnumNames<Type> {                                           \
    static constexpr auto names = std::to_array<const char*>({__VA_ARGS__}); \
  }
