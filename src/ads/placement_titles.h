// The player's words for every rewarded placement of the game, shown on the video that plays for
// it; the ids stay what the network and the analytics see.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace grocer {

// (placement id, title), one for every placement the game shows a video for.
const std::vector<std::pair<std::string, std::string>>& PlacementTitles();
// Hands the titles to the advert overlay.
void RegisterPlacementTitles();

}  // namespace grocer
