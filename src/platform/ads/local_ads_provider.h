// LocalAdsProvider: the advert network of a desktop build and of the tests. It plays adverts as
// overlays of its own over the game: the banner is a strip at the bottom of the screen, an
// interstitial covers the screen with a countdown before its close button works, and a rewarded
// video covers the screen for a few seconds of real time; closing it early gives no reward. Its
// behaviour (AdsBehaviour) lets a run or a test drive every path: instant adverts, no fill, or a
// player who cancels every video.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/ads/ads_provider.h"
#include "platform/ref.h"

namespace grocer {

class AdOverlay;
class GameObject;

class LocalAdsProvider : public AdsProvider {
 public:
  static constexpr float kRewardedSeconds = 5;      ///< real seconds a video runs (normal)
  static constexpr float kInterstitialSeconds = 3;  ///< real seconds before an interstitial can close
  static constexpr int kOverlaySortingOrder = 1000; ///< above every canvas of the game

  explicit LocalAdsProvider(AdsBehaviour behaviour = AdsBehaviour::Instant) : behaviour_(behaviour) {}
  ~LocalAdsProvider() override;

  AdsBehaviour behaviour() const { return behaviour_; }

  void Init() override;
  void LoadBanner(BannerPosition position) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool BannerVisible() const override { return bannerShown_; }
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(const std::string& placement) override;
  void ReportSuggestedRewarded(const std::string& placement) override;
  bool FullScreenShowing() const override;
  void DispatchEvents() override;

  // The player's side of a shown advert (the overlay's close button, or the video's end).
  void OverlayFinished(bool watchedToEnd);

 private:
  enum class Showing { None, Interstitial, Rewarded };

  void Queue(std::function<void()> event);
  void OpenOverlay(Showing kind, const std::string& placement);
  void CloseOverlay();
  void SyncBanner();
  void ForgetLostOverlay();

  AdsBehaviour behaviour_;
  std::deque<std::function<void()>> queue_;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  Ref<GameObject> banner_;
  Showing showing_ = Showing::None;
  std::string placement_;   // of the full-screen advert showing
  Ref<GameObject> overlay_;
};

}  // namespace grocer
