#include "ads/ad_analytics.h"

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace grocer {

namespace {
// A local static is built on first use, so it does not depend on the initialisation order of other
// files.
std::vector<AdReport>& Reports() {
  static std::vector<AdReport> reports;
  return reports;
}
// Registers the reset hook during static initialisation; the comma expression supplies the
// constant's value.
[[maybe_unused]] const bool kAdAnalyticsResetHook = (Engine::AddResetHook([] { Reports().clear(); }), true);
}  // namespace

void SendAdEvent(const std::string& action, const std::string& adType, const std::string& placement) {
  Reports().push_back({action, adType, placement});
  Log::Debug("Ad event: " + action + ", " + adType + ", ad, " + placement);
  // The same report reaches the game's analytics file.
  Analytics::Send(Analytics::kAdEvent, {{"action", action}, {"adType", adType}, {"network", "ad"}, {"placement", placement}});
}

const std::vector<AdReport>& SentAdEvents() { return Reports(); }

int CountAdEvents(const std::string& action, const std::string& placement) {
  int n = 0;
  for (const AdReport& r : Reports())
    if (r.action == action && (placement.empty() || r.placement == placement)) ++n;
  return n;
}

}  // namespace grocer
