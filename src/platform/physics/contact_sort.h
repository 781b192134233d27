// SortByIdPair: puts the step's contacts in the order they are reported in, by the instance ids
// of their two colliders. Every contact is a different pair, so that order is unique and any
// correct sort gives it; this one is a radix sort, a byte at a time from the last, over only the
// bytes in which the ids differ (ids are counters, so a few low bytes). Which pair comes first is
// as good as random, so a comparison sort mostly guesses its branches wrong.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace grocer {

// T has uint64_t fields idA and idB; the pairs are sorted by idA, then idB. `scratch` is room
// kept between calls.
template <class T>
void SortByIdPair(std::vector<T>& pairs, std::vector<T>& scratch) {
  // Below this many the byte counts cost more than a comparison sort's wrong guesses (a grown
  // store has some 200 contacts a step, mostly in order already: the comparison sort wins there).
  constexpr size_t kRadixFrom = 256;
  if (pairs.size() < kRadixFrom) {
    std::sort(pairs.begin(), pairs.end(),
              [](const T& x, const T& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
    return;
  }
  uint64_t anyA = 0, allA = ~0ull, anyB = 0, allB = ~0ull;
  for (const T& p : pairs) {
    anyA |= p.idA;
    allA &= p.idA;
    anyB |= p.idB;
    allB &= p.idB;
  }
  const uint64_t differA = anyA ^ allA, differB = anyB ^ allB;
  scratch.resize(pairs.size());
  // Least significant first: idB's bytes, then idA's. Each pass is stable, so the later (more
  // significant) bytes decide first and the earlier ones break their ties.
  for (int pass = 0; pass < 16; ++pass) {
    const bool ofA = pass >= 8;
    const int shift = (pass % 8) * 8;
    if ((((ofA ? differA : differB) >> shift) & 0xFF) == 0) continue;  // the same byte everywhere
    auto byteOf = [&](const T& p) { return static_cast<size_t>(((ofA ? p.idA : p.idB) >> shift) & 0xFF); };
    std::array<uint32_t, 256> start{};
    for (const T& p : pairs) ++start[byteOf(p)];
    uint32_t sum = 0;
    for (uint32_t& s : start) {
      uint32_t count = s;
      s = sum;
      sum += count;
    }
    for (const T& p : pairs) scratch[start[byteOf(p)]++] = p;
    pairs.swap(scratch);
  }
}

}  // namespace grocer
