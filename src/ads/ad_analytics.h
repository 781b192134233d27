// Ad analytics: every advert call the game makes and every event the network sends back is
// reported, so a run's log shows when adverts were offered, shown, watched or refused. Kept in
// memory for tests and written to the engine log.
#pragma once

#include <string>
#include <vector>

namespace grocer {

struct AdReport {
  std::string action;     ///< "ShowRewarded", "RewardReceived", "InterstitialClosed", ...
  std::string adType;     ///< "RewardedVideo", "Interstitial", "Banner"
  std::string placement;
};

void SendAdEvent(const std::string& action, const std::string& adType, const std::string& placement);
const std::vector<AdReport>& SentAdEvents();
// How many reports of `action` for `placement` (any placement when empty) were sent.
int CountAdEvents(const std::string& action, const std::string& placement = "");

}  // namespace grocer
