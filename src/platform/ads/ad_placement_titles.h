// AdPlacementTitles: what a full-screen advert tells the player it is for. Placements are ids
// for the network and the analytics ("Megaphone-Reward"); the game registers a player's title for
// each ("Megaphone: customers come faster for 1:00"), and an advert without one shows no title.
#pragma once

#include <string>

namespace grocer {

class AdPlacementTitles {
 public:
  static void Set(const std::string& placement, const std::string& title);
  // The title for `placement`; empty when the game gave none (an id is never shown).
  static std::string For(const std::string& placement);
};

}  // namespace grocer
