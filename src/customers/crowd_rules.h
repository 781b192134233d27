// CrowdRules: how many customers the store lets in and how often new ones are scheduled. The
// demand level sets both limits: a new customer is scheduled while at most level + 2 are pending
// or present, and nobody is created while level + 4 are already inside.
#pragma once

#include <functional>

namespace grocer {

int MaxCustomers(int demandLevel);    ///< scheduling limit: level + 2
int MaxMaxCustomer(int demandLevel);  ///< hard cap on customers inside: level + 4

// Draws a float in min..max (inclusive).
using FloatDraw = std::function<float(float min, float max)>;

// The period of the repeating spawn check, fixed when spawning starts: every frame while nobody
// is pending yet, otherwise a nested draw that favours short periods.
float SpawnPeriod(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw);

// The wait of one scheduled customer before it appears (seconds).
float SpawnDelay(int currentCount, float minSpawnInterval, float maxSpawnInterval, const FloatDraw& draw);

// Which entrance a new customer uses: entrance i opens at store area level i. A scene with fewer
// entrances than the area level needs uses the last one it has (-1 when it has none).
int EntranceIndex(int areaLevel, int entranceCount, const std::function<int(int min, int maxExclusive)>& draw);

}  // namespace grocer
