#include "customers/crowd_rules.h"

#include <algorithm>

namespace grocer {

int MaxCustomers(int demandLevel) { return demandLevel + 2; }
int MaxMaxCustomer(int demandLevel) { return demandLevel + 4; }

float SpawnPeriod(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw) {
  if (currentCount < 1) return 0;
  return draw(minSpawnInterval, draw(minSpawnInterval, maxSpawnInterval));
}

float SpawnDelay(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw) {
  return currentCount > 0 ? draw(minSpawnInterval, maxSpawnInterval) : 0;
}

int EntranceIndex(int areaLevel, int entranceCount, const std::function<int(int, int)>& draw) {
  if (entranceCount <= 0) return -1;
  return std::min(draw(0, std::max(areaLevel, 0) + 1), entranceCount - 1);
}

}  // namespace grocer
