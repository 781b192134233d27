/*
 * Stateless choices and geometry: the shelf choice passes each entry through the need test and
 * keeps the emptiest, while capacity and facing angle stand alone.
 */
#include "staff/hauler_rules.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace grocer {

bool ShelfNeedsHauler(const ShelfNeed& s) {
  // The halving drops the remainder: with 7 slots the limit is 3 products, and a one-slot shelf
  // qualifies only when empty.
  return s.shown && s.bought && !s.filling && s.slots > 0 && s.available <= s.slots / 2 && !s.pointsTaken;
}

int ChooseShelfForHauler(const std::vector<ShelfNeed>& shelves) {
  int best = -1;
  for (size_t i = 0; i < shelves.size(); ++i) {
    if (!ShelfNeedsHauler(shelves[i])) continue;
    if (best < 0 || shelves[i].available < shelves[static_cast<size_t>(best)].available) best = static_cast<int>(i);
  }
  return best;
}

int HaulerCapacity(int level) { return std::max(level, 0) + 1; }

float FlatAngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 fa(a.x, 0, a.z), fb(b.x, 0, b.z);
  if (glm::dot(fa, fa) < 1e-12f || glm::dot(fb, fb) < 1e-12f) return 0;
  // Rounding can push the dot product just past 1, where acos would give NaN.
  float c = std::clamp(glm::dot(glm::normalize(fa), glm::normalize(fb)), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

}  // namespace grocer
