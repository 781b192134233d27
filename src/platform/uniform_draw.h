// Uniform draws from a random engine, worked out the way GNU libstdc++ works out
// std::uniform_real_distribution<float>(0, 1) and std::uniform_int_distribution, so that every
// build of the game, whatever its standard library, turns one engine's stream into the same
// numbers (libc++ and libstdc++ draw different ones from the same mt19937).
#pragma once

#include <cmath>
#include <cstdint>

namespace grocer {

// 0 <= value < 1 from one draw: the draw over the engine's range, in float.
template <class Engine>
float UniformUnitFloat(Engine& engine) {
  constexpr uint64_t kRange = uint64_t(Engine::max()) - uint64_t(Engine::min()) + 1;
  static_assert(kRange >= (uint64_t(1) << 24), "one draw must fill a float's 24 bits");
  float value = static_cast<float>(uint64_t(engine()) - uint64_t(Engine::min())) / static_cast<float>(kRange);
  return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}

// minInclusive..maxInclusive from a 32-bit engine (mt19937): a multiply of one draw by the span,
// drawing again only in the rare case the low half shows a biased draw.
template <class Engine>
int UniformInt(Engine& engine, int minInclusive, int maxInclusive) {
  static_assert(Engine::min() == 0 && uint64_t(Engine::max()) == 0xFFFFFFFFu, "a 32-bit engine");
  uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive));
  uint32_t offset;
  if (span == 0xFFFFFFFFu) {
    offset = static_cast<uint32_t>(engine());
  } else {
    uint32_t count = static_cast<uint32_t>(span + 1);
    uint64_t product = uint64_t(static_cast<uint32_t>(engine())) * count;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < count) {
      uint32_t threshold = (0u - count) % count;
      while (low < threshold) {
        product = uint64_t(static_cast<uint32_t>(engine())) * count;
        low = static_cast<uint32_t>(product);
      }
    }
    offset = static_cast<uint32_t>(product >> 32);
  }
  return static_cast<int>(static_cast<uint32_t>(minInclusive) + offset);
}

}  // namespace grocer
