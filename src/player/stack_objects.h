// StackObjects: the crates a character carries (the player, every hauler), piled on an anchor in
// front of it. A crate taken from its spot hops onto the top of the pile; a refill uses the top
// crate up. How many crates a carrier may hold is the carrier's own rule (carry_capacity.h).
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"

namespace grocer {

class Crate;

// Where item k (counting from 1) of a pile rests on its anchor: 0.2 units above the one below.
glm::vec3 StackSlotPosition(int k);

class StackObjects : public Component {
 public:
  static constexpr float kStep = 0.2f;          ///< world units between two items of a pile
  static constexpr float kJumpSeconds = 0.5f;   ///< the hop onto the pile
  static constexpr float kJumpHeight = 1;       ///< world units
  static constexpr glm::vec3 kCarriedScale{1, 0.5f, 1};

  std::vector<Ref<Crate>> creats;  ///< bottom first; the top crate is the last
  Ref<Crate> last;                 ///< the crate last taken off the top, until it is destroyed

  // Takes a crate standing on a crate spot onto the pile.
  void GetObject(Crate* crate);
  Crate* TopCrate() const;
  void RemoveTopCreate();
  // Takes `crate` off the pile wherever it stands in it; KillCrate then destroys it.
  void RemoveCreate(Crate* crate);
  void KillCrate();
  int Count() const { return static_cast<int>(creats.size()); }

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
