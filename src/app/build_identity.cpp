#include "app/build_identity.h"

#include <ciso646>  // defines the standard library's version macros

namespace grocer {

namespace {

std::string Compiler() {
#if defined(__clang__)
  return "clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) + "." +
         std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
  return "gcc " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
         std::to_string(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
  return "msvc " + std::to_string(_MSC_VER);
#else
  return "an unknown compiler";
#endif
}

std::string StandardLibrary() {
#if defined(_LIBCPP_VERSION)
  return "libc++ " + std::to_string(_LIBCPP_VERSION);
#elif defined(__GLIBCXX__)
  return "libstdc++ " + std::to_string(__GLIBCXX__);
#elif defined(_MSVC_STL_VERSION)
  return "msvc stl " + std::to_string(_MSVC_STL_VERSION);
#else
  return "an unknown standard library";
#endif
}

std::string Machine() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "arm64";
#elif defined(__wasm__)
  return "wasm";
#else
  return "another processor";
#endif
}

}  // namespace

std::string BuildIdentity() { return Compiler() + ", " + StandardLibrary() + ", " + Machine(); }

}  // namespace grocer
