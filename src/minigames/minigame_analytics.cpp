#include "minigames/minigame_analytics.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace grocer {

namespace {
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  // A static initialiser runs once, so repeated calls do not add further hooks.
  static const bool hooked = [] {
    Engine::AddResetHook([] { Events().clear(); });
    return true;
  }();
  (void)hooked;
  return events;
}
}  // namespace

void SendMinigameDesignEvent(const std::string& eventId) {
  Events().push_back(eventId);
  Log::Debug("analytics design event " + eventId);
}

const std::vector<std::string>& SentMinigameEvents() { return Events(); }

}  // namespace grocer
