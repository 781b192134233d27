// Mini-game analytics: the start and exit design events ("Minigame:MinigameStart" + name). The
// analytics service is not in the game yet, so the events go to the engine log and are kept in
// memory for tests; once the service lands this is the one function to point at it.
#pragma once

#include <string>
#include <vector>

namespace grocer {

void SendMinigameDesignEvent(const std::string& eventId);
// Every event sent since the engine was last reset, oldest first.
const std::vector<std::string>& SentMinigameEvents();

}  // namespace grocer
