// Crc32: the CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), small and table-driven. The
// save keeps one over every row so that a flipped bit in a key or a value is found on loading.
#pragma once

#include <cstdint>
#include <string_view>

namespace grocer {

// `crc` continues an earlier sum over the bytes before these (0 to start).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace grocer
