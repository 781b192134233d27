/*
 * Limits a dirt level to 0..1 for storing, and calls a saved level damaged when that limiting
 * changes it.
 */
#include "cleaning/dirt_level.h"

#include <algorithm>
#include <cmath>

namespace grocer {

float StoredDirtLevel(float written) {
  // std::clamp would pass a NaN straight through.
  if (std::isnan(written)) return 0;
  return std::clamp(written, 0.0f, 1.0f);
}

float RestoredDirtLevel(float saved, bool& damaged) {
  const float restored = StoredDirtLevel(saved);
  damaged = std::isnan(saved) || restored != saved;
  return restored;
}

}  // namespace grocer
