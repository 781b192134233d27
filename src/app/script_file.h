// ScriptFile: reads the file that --script names. Only a readable regular file of sane size is a
// script; a folder, a device or a huge file is refused with a message naming it, so a wrong path
// never plays as an empty script or fills memory.
#pragma once

#include <cstdint>
#include <string>

namespace grocer {

constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;  ///< bytes; far more than any test script

// The whole file in `text`, or false and a message starting with the path.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace grocer
