// Bascet: one shopping basket. A stray one can be picked up by the player onto the basket stack
// and carried to the basket return point; `grapped` tells the basket quests that it was taken.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class Bascet : public Component {
 public:
  Event<> grapped;  ///< the basket has landed on the player's stack

  void Grapped() { grapped.Invoke(); }
  // Lying about to be picked up: on no stack or return point (they parent it), and not fading away.
  bool Lying() const;

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
