// The hauler's choices as plain arithmetic: which shelf it fills next, how many crates it takes
// per trip, and when it has turned far enough to face what it walks up to.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace grocer {

// What the hauler sees of one shelf of the store's list.
struct ShelfNeed {
  bool shown = true;        ///< the shelf's object is in the store
  bool bought = true;       ///< its purchase zone is bought
  bool filling = false;     ///< someone is filling it
  int available = 0;        ///< products on it
  int slots = 0;            ///< products it holds when full
  bool pointsTaken = false; ///< every customer point is held by a shopper
};

// A shelf is worth a trip when it shows at most half of its products (in whole numbers) and a
// customer point is free to stand at.
bool ShelfNeedsHauler(const ShelfNeed& shelf);
// The place of the qualifying shelf with the fewest products, the first on a tie; -1 for none.
int ChooseShelfForHauler(const std::vector<ShelfNeed>& shelves);
// Crates per trip at that capacity-upgrade level.
int HaulerCapacity(int level);
// The angle in degrees between two horizontal directions (their heights ignored).
float FlatAngleDegrees(const glm::vec3& a, const glm::vec3& b);

}  // namespace grocer
