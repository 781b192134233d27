/*
 * Works out customer limits, spawn timing and entrance choice from its arguments alone; randomness
 * comes in through the caller's draw function.
 */
#include "customers/crowd_rules.h"

#include <algorithm>
#include <limits>

namespace grocer {

namespace {
// a + b, held at the ends of int instead of overflowing (the levels come from the save).
int SaturatingAdd(int a, int b) {
  // Summed in the wider type first, since clamping after an int overflow would be too late.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int MaxCustomers(int demandLevel) { return SaturatingAdd(demandLevel, 2); }
int MaxMaxCustomer(int demandLevel) { return SaturatingAdd(demandLevel, 4); }

float SpawnPeriod(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw) {
  if (currentCount < 1) return 0;
  // With limits 2 and 10, an inner draw of 6 narrows the outer one to 2..6.
  return draw(minSpawnInterval, draw(minSpawnInterval, maxSpawnInterval));
}

float SpawnDelay(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw) {
  return currentCount > 0 ? draw(minSpawnInterval, maxSpawnInterval) : 0;
}

int EntranceIndex(int areaLevel, int entranceCount, const std::function<int(int, int)>& draw) {
  if (entranceCount <= 0) return -1;
  // Area level 4 with two entrances draws 0..4, and 1 to 4 all become entrance 1.
  return std::min(draw(0, SaturatingAdd(std::max(areaLevel, 0), 1)), entranceCount - 1);
}

}  // namespace grocer
