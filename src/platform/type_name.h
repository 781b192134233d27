// TypeName<T>(): the plain class name of a type ("EconomyManager"), for log lines and the names
// of objects the engine makes on demand.
#pragma once

#include <string>
#include <typeinfo>

namespace grocer {

std::string PlainTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return PlainTypeName(typeid(T));
}

}  // namespace grocer
