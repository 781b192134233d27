// Shared by the libFuzzer targets: a private temp folder per fuzzing process, and the quiet log.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace grocer::fuzz {

inline const std::filesystem::path& TempFolder(const char* target) {
  static const std::filesystem::path folder = [&] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("grocer-fuzz-" + std::string(target) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    Log::SetEcho(false);
    return p;
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input cut at every `separator`: one fuzz input can describe several files or arguments.
inline std::vector<std::string_view> Split(const uint8_t* data, size_t size, std::string_view separator) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t at = all.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(all.substr(start));
      return parts;
    }
    parts.push_back(all.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace grocer::fuzz
