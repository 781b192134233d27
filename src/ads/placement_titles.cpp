#include "ads/placement_titles.h"

#include "platform/ads/ad_placement_titles.h"

namespace grocer {

// The boost lengths are the countdown badges' in the HUD scene.
const std::vector<std::pair<std::string, std::string>>& PlacementTitles() {
  static const std::vector<std::pair<std::string, std::string>> titles = {
      {"Free-Speed-Upgrade", "Free speed level"},
      {"Megaphone-Reward", "Megaphone: customers come faster for 1:00"},
      {"Skate-Reward", "Skateboard: ride faster for 1:30"},
      {"Capacity-Reward", "Big hands: carry 4 more crates for 1:30"},
      {"Money-Reward", "Cash bonus: +100"},
      {"Unlock-Shelve-Reward", "Open this for free"},
  };
  return titles;
}

void RegisterPlacementTitles() {
  for (const auto& [placement, title] : PlacementTitles()) AdPlacementTitles::Set(placement, title);
}

}  // namespace grocer
