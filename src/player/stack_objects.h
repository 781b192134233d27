// StackObjects: the crates a character carries (the player, every hauler), piled on an anchor in
// front of it. A crate taken from its spot hops onto the top of the pile; a refill uses the top
// crate up. How many crates a carrier may hold is the carrier's own rule (carry_capacity.h). The
// number carried is saved, so crates in hand when the game stops are in hand again next time.
#pragma once

#include <glm/vec3.hpp>
#include <string>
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

  int cratesRestored = 0;  ///< crates put back on the pile at start (the stock ledger)

  // Puts back the crates saved as carried.
  void Start() override;
  // Takes a crate standing on a crate spot onto the pile.
  void GetObject(Crate* crate);
  Crate* TopCrate() const;
  void RemoveTopCreate();
  // Takes `crate` off the pile wherever it stands in it (false when it is not there); KillCrate
  // then destroys it.
  bool RemoveCreate(Crate* crate);
  void KillCrate();
  // Destroys everything on the pile; returns how many crates in hand there were.
  int DropAll();
  int Count() const { return static_cast<int>(creats.size()); }
  // Crates really on the pile now (none destroyed).
  int Carried() const;
  // The saved key: the carrier's name and its stage.
  std::string CarriedKey() const;

  void Describe(nlohmann::json& out) const override;

 private:
  void SaveCarried();
  void RestoreCrate();
};

}  // namespace grocer
