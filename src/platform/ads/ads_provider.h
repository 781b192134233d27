// AdsProvider: the advert network as the game sees it, with an ads SDK's shape: a banner, an
// interstitial and a rewarded video, their availability, and the events they raise. The game's
// AdsManager is the only caller. Events are queued as they happen and delivered on the main
// thread when the game pumps them (DispatchEvents), the way SDK callbacks reach a game loop.
//
// Implements: banner load/show/hide, interstitial show, rewarded availability/show/suggestion,
// the SDK events. Does not implement: consent, mediation, ad revenue.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace grocer {

// How the local provider behaves (the command line's --ads): a real-looking run with overlays and
// countdowns, adverts that end at once (tests), no fill at all, or a player who closes every
// video before its end.
enum class AdsBehaviour { Normal, Instant, NoFill, Cancel };
bool ParseAdsBehaviour(std::string_view text, AdsBehaviour& out);
const char* AdsBehaviourName(AdsBehaviour behaviour);

enum class BannerPosition { Bottom, Top };

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;

  // SDK events, raised from DispatchEvents. The string is the placement name.
  Event<> OnSdkInitialized;
  Event<std::string> OnBannerLoaded;
  Event<std::string> OnInterstitialShown;
  Event<std::string> OnInterstitialClosed;
  Event<std::string> OnInterstitialShowFailed;
  Event<std::string> OnRewardedStarted;
  Event<std::string> OnRewardedRewarded;    ///< the video was watched to its end
  Event<std::string> OnRewardedClicked;
  Event<std::string> OnRewardedClosed;
  Event<std::string> OnRewardedShowFailed;
  Event<bool> OnRewardedAvailabilityChanged;

  virtual void Init() = 0;
  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool BannerVisible() const = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  // The analytics report that a rewarded video was offered but could not be shown.
  virtual void ReportSuggestedRewarded(const std::string& placement) = 0;
  // A full-screen advert covers the game (interstitial or video).
  virtual bool FullScreenShowing() const = 0;
  // Delivers the events queued since the last call, in order.
  virtual void DispatchEvents() = 0;

  // The provider of this run; a local one until the app picks another behaviour.
  static AdsProvider& Current();
  static void SetCurrent(std::unique_ptr<AdsProvider> provider);
};

}  // namespace grocer

