#include "ads/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/ad_analytics.h"
#include "ads/placement_titles.h"
#include "ads/rv_panel_control.h"
#include "core/saved_keys.h"
#include "minigames/minigame.h"
#include "platform/ads/ads_provider.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui/player_notice.h"
#include "platform/ui/rect_transform.h"
#include "quests/quest_manager.h"
#include "ui/settings_panel.h"
#include "ui/store_pause.h"
#include "ui/ui_manager.h"

namespace grocer {

namespace {
constexpr const char* kRewardedType = "RewardedVideo";
constexpr const char* kInterstitialType = "Interstitial";
constexpr const char* kBannerType = "Banner";
}  // namespace

// A negative, infinite or NaN value becomes 0, so a damaged save can neither block the warm-up nor
// finish it at once.
float SanitizedPlayTime(float saved) { return std::isfinite(saved) && saved > 0 ? saved : 0.0f; }

float ClampedCountdown(float value, float upper) {
  // NaN has to be caught first, because clamp would hand it back unchanged. The inner max keeps
  // the upper bound from dropping below 0, which clamp does not allow. With an upper bound of 60,
  // 75 becomes 60 and -2 becomes 0.
  if (std::isnan(value)) return upper;
  return std::clamp(value, 0.0f, std::max(upper, 0.0f));
}

AdsProvider& AdsManager::Provider() const { return AdsProvider::Current(); }

// The saved value wins and countdown_ is only the fallback for a missing key. Clamping on reading
// as well as on writing keeps an out-of-range saved value from delaying adverts beyond the limit.
float AdsManager::InterstitialTimeRemain() const {
  return ClampedCountdown(PlayerPrefs::GetFloat(SavedKeys::InterstitialTimeRemain, countdown_), InterstitialNeedTimeAfterRewarded);
}

void AdsManager::SetInterstitialTimeRemain(float value) {
  countdown_ = ClampedCountdown(value, InterstitialNeedTimeAfterRewarded);
  PlayerPrefs::SetFloat(SavedKeys::InterstitialTimeRemain, countdown_);
}

// This saved flag separates the two phases. WarmUp sets it and nothing in this class clears it, so
// the warm-up is done once per save.
bool AdsManager::AdsStarted() const { return PlayerPrefs::GetInt(SavedKeys::InterReady, 0) == 1; }

bool AdsManager::IsRewardedAvailable() const {
  return rewardedAvailable && !videoShowing_ && Provider().IsRewardedVideoAvailable();
}

// Every launch starts with a full countdown before its first interstitial.
void AdsManager::Awake() {
  RegisterPlacementTitles();
  if (!PlayerPrefs::HasKey(SavedKeys::InterstitialTimeRemain))
    PlayerPrefs::SetFloat(SavedKeys::InterstitialTimeRemain, defaultInterstitialNeedTime);
  countdown_ = InterstitialTimeRemain();
}

void AdsManager::Start() {
  AdsProvider& sdk = Provider();
  sdk.OnRewardedRewarded.Add(this, &AdsManager::RewardedDone);
  sdk.OnRewardedClosed.Add(this, &AdsManager::RewardedClosed);
  sdk.OnRewardedStarted.Add(this, &AdsManager::RewardedStarted);
  sdk.OnRewardedShowFailed.Add(this, &AdsManager::RewardedFailed);
  sdk.OnRewardedClicked.Add(this, &AdsManager::RewardedClicked);
  sdk.OnRewardedAvailabilityChanged.Add(this, &AdsManager::RewardedAvailabityChanged);
  sdk.OnInterstitialShown.Add(this, &AdsManager::InterstitialShown);
  sdk.OnInterstitialClosed.Add(this, &AdsManager::InterstitialClosed);
  sdk.OnInterstitialShowFailed.Add(this, &AdsManager::InterstitialFailed);
  // The handler that shows a loaded banner is added only if adverts had started before this
  // launch. During the warm-up a loaded banner stays hidden until WarmUp shows it.
  if (AdsStarted()) {
    sdk.OnBannerLoaded.Add(this, &AdsManager::BannerLoaded);
  } else {
    const float read = PlayerPrefs::GetFloat(SavedKeys::CaltulateTotalTime, 0);
    gameTime = SanitizedPlayTime(read);
    if (!(gameTime == read))
      Log::Warning(std::string(SavedKeys::CaltulateTotalTime) + ": the saved play time " + std::to_string(read) +
                   " is below zero; counting starts from 0");
    sdk.HideBanner();
  }
  sdk.OnSdkInitialized.Add(this, &AdsManager::SdkInitialized);
  // Recorded before Init, so a change in availability that Init brings about is noticed as a
  // change. The handlers are likewise all added by now, so no event raised inside Init is missed.
  lastAvailable_ = IsRewardedAvailable();
  sdk.Init();
  if (interstitialWarning) interstitialWarning->SetActive(false);
}

void AdsManager::OnDestroy() {
  AdsProvider& sdk = Provider();
  sdk.OnRewardedRewarded.Remove(this, &AdsManager::RewardedDone);
  sdk.OnRewardedClosed.Remove(this, &AdsManager::RewardedClosed);
  sdk.OnRewardedStarted.Remove(this, &AdsManager::RewardedStarted);
  sdk.OnRewardedShowFailed.Remove(this, &AdsManager::RewardedFailed);
  sdk.OnRewardedClicked.Remove(this, &AdsManager::RewardedClicked);
  sdk.OnRewardedAvailabilityChanged.Remove(this, &AdsManager::RewardedAvailabityChanged);
  sdk.OnInterstitialShown.Remove(this, &AdsManager::InterstitialShown);
  sdk.OnInterstitialClosed.Remove(this, &AdsManager::InterstitialClosed);
  sdk.OnInterstitialShowFailed.Remove(this, &AdsManager::InterstitialFailed);
  sdk.OnBannerLoaded.Remove(this, &AdsManager::BannerLoaded);
  sdk.OnSdkInitialized.Remove(this, &AdsManager::SdkInitialized);
  // If the manager goes away during an advert, no close event will reach it, and the global time
  // scale would stay at 0.
  ResumeAfterAd();
}

void AdsManager::OnApplicationQuit() {
  // Makes the next Awake start from the full default wait.
  PlayerPrefs::DeleteKey(SavedKeys::InterstitialTimeRemain);
  Singleton<AdsManager>::OnApplicationQuit();
}

void AdsManager::Update() {
  // The network's events of the last frame arrive first, so a closed advert gives time back now.
  Provider().DispatchEvents();
  if (!AdsStarted()) WarmUp();
  else CountDown();
}

// The guided start is over: the player knows the store and plays freely.
// A scene without guided quests has no guided start to wait for.
bool AdsManager::GuidedStartOver() {
  QuestManager* quests = QuestManager::Existing();
  return !quests || quests->FreePlay();
}

// The store is covered (a panel, a mini-game, a look-around, the day's end, a video): an
// interstitial on top would cut into what the player is doing.
bool AdsManager::StoreCovered() {
  if (StorePause::TimeStopped() || StorePause::HudHidden() || Minigame::Running()) return true;
  if (UIManager* ui = UIManager::Existing(); ui && ui->UpgradePanelOpen()) return true;
  if (RvPanelControl* offers = RvPanelControl::Existing(); offers && offers->openPanel) return true;
  Scene& scene = Engine::Instance().scene();
  SettingsPanel* settings = scene.FindObjectOfType<SettingsPanel>(true);
  return settings && settings->Open();
}

void AdsManager::WarmUp() {
  // New players see no advert while the guided quests teach them the store, nor before they have
  // played `targetTime` seconds in all.
  if (gameTime <= targetTime || !GuidedStartOver()) {
    gameTime += Time::deltaTime;
    PlayerPrefs::SetFloat(SavedKeys::CaltulateTotalTime, gameTime);
    return;
  }
  PlayerPrefs::SetInt(SavedKeys::InterReady, 1);
  SendAdEvent("ShowBanner", kBannerType, "banner");
  Provider().ShowBanner();
  SetInterstitialTimeRemain(kFirstInterstitialDelay);
}

void AdsManager::CountDown() {
  // An advert on the screen holds the countdown (game time is stopped anyway).
  if (pausedForAd_ || Provider().FullScreenShowing()) return;
  if (!(InterstitialTimeRemain() > 0)) {
    // Due while something covers the store: it waits, without its warning, until the player is back.
    const bool covered = StoreCovered();
    if (interstitialWarning && interstitialWarning->activeSelf() == covered) interstitialWarning->SetActive(!covered);
    if (!covered) ShowInterstitialAd("interstitial");
    return;
  }
  SetInterstitialTimeRemain(InterstitialTimeRemain() - Time::deltaTime);
  bool warn = InterstitialTimeRemain() <= kWarningSeconds;
  if (interstitialWarning && interstitialWarning->activeSelf() != warn) interstitialWarning->SetActive(warn);
}

void AdsManager::ShowInterstitialAd(const std::string& interstitialName) {
  // Counted even when the network has nothing to show: the next try is a full countdown away.
  SetInterstitialTimeRemain(defaultInterstitialNeedTime);
  if (interstitialWarning) interstitialWarning->SetActive(false);
  shownInterstitials.push_back(interstitialName);
  SendAdEvent("ShowInterstitial", kInterstitialType, interstitialName);
  Provider().ShowInterstitial(interstitialName);
}

bool AdsManager::ShowRewarded(const std::string& rewardName) {
  if (!IsRewardedAvailable()) {
    SendAdEvent("ShowRewardedRefused", kRewardedType, rewardName);
    // A tap while a video plays lands on the video; any other tap is told why nothing happens.
    if (!videoShowing_) PlayerNotice::Show(kNoVideoNotice, kNoticeSeconds);
    return false;
  }
  OnRewardedReward = nullptr;
  // The advert covers the game: a mini-game in progress closes and gives the store its clock back.
  Engine::Instance().NotifyInterrupted();
  videoShowing_ = true;
  rewardGiven_ = false;
  videoPlacement_ = rewardName;
  shownRewarded.push_back(rewardName);
  SendAdEvent("ShowRewarded", kRewardedType, rewardName);
  // No availability report here: our own video playing is not the network running out, and the
  // network's answer (started or failed) comes first; closing the video reports any real change.
  Provider().ShowRewardedVideo(rewardName);
  return true;
}

// Only records and reports that an offer was made; no video is opened and no state changes.
void AdsManager::SuggestAd(const std::string& rewardName) {
  suggested.push_back(rewardName);
  SendAdEvent("SuggestRewarded", kRewardedType, rewardName);
  Provider().ReportSuggestedRewarded(rewardName);
}

void AdsManager::SetRewardedAvailable(bool available) {
  rewardedAvailable = available;
  RewardedAvailabityChanged(Provider().IsRewardedVideoAvailable());
}

// Only the video we asked for, once, and only while it is ours: a late, repeated or stray
// reward event grants nothing.
void AdsManager::RewardedDone(std::string placement) {
  // Reported before the check, so ignored rewards appear in the analytics too.
  SendAdEvent("RewardedRewarded", kRewardedType, placement);
  if (!videoShowing_ || rewardGiven_ || placement != videoPlacement_) {
    Log::Warning("Ads: a reward for " + placement + " that no video of ours earned is ignored");
    return;
  }
  rewardGiven_ = true;
  SetInterstitialTimeRemain(InterstitialNeedTimeAfterRewarded);
  // The action is taken out before it runs, so it cannot run twice, and one that opens another
  // video and sets a new action does not have that new action wiped.
  if (auto reward = std::exchange(OnRewardedReward, nullptr)) reward();
}

void AdsManager::RewardedClosed(std::string placement) {
  SendAdEvent("RewardedClosed", kRewardedType, placement);
  bool ours = videoShowing_ && placement == videoPlacement_;
  if (ours) {
    videoShowing_ = false;
    // Closed before its end: the reward action waits, unused, for the next video to replace it.
    if (!rewardGiven_) PlayerNotice::Show(kClosedEarlyNotice, kNoticeSeconds);
    ResumeAfterAd();
  }
  if (auto closed = std::exchange(OnRewardClosed, nullptr)) closed();
  if (ours) RewardedAvailabityChanged(Provider().IsRewardedVideoAvailable());
}

void AdsManager::RewardedStarted(std::string placement) {
  SendAdEvent("RewardedStarted", kRewardedType, placement);
  if (videoShowing_ && placement == videoPlacement_) PauseForAd();
}

void AdsManager::RewardedFailed(std::string placement) {
  SendAdEvent("RewardedShowFailed", kRewardedType, placement);
  if (!videoShowing_ || placement != videoPlacement_) return;
  videoShowing_ = false;
  // A video that failed cannot earn anything, so its action is discarded at once instead of
  // waiting for the next request.
  OnRewardedReward = nullptr;
  ResumeAfterAd();
  RewardedAvailabityChanged(Provider().IsRewardedVideoAvailable());
}

void AdsManager::RewardedClicked(std::string placement) { SendAdEvent("RewardedClicked", kRewardedType, placement); }

void AdsManager::RewardedAvailabityChanged(bool) {
  // The provider's own flag is ignored, because availability also depends on the game's switch and
  // on whether a video is showing. Storing the new state before the listeners run stops a nested
  // call from reporting the same change again.
  bool available = IsRewardedAvailable();
  if (available == lastAvailable_) return;
  lastAvailable_ = available;
  SendAdEvent(available ? "RewardedAvailable" : "RewardedUnavailable", kRewardedType, "");
  OnRewardedAvailabityChanged.Invoke(available);
}

void AdsManager::InterstitialShown(std::string placement) {
  SendAdEvent("InterstitialShown", kInterstitialType, placement);
  // Unlike the rewarded handlers, the interstitial ones do not compare placements: any
  // interstitial shown stops the clock.
  PauseForAd();
}

void AdsManager::InterstitialClosed(std::string placement) {
  SendAdEvent("InterstitialClosed", kInterstitialType, placement);
  ResumeAfterAd();
}

void AdsManager::InterstitialFailed(std::string placement) {
  SendAdEvent("InterstitialShowFailed", kInterstitialType, placement);
  ResumeAfterAd();
}

void AdsManager::BannerLoaded(std::string placement) {
  SendAdEvent("BannerLoaded", kBannerType, placement);
  Provider().ShowBanner();
}

void AdsManager::SdkInitialized() {
  SendAdEvent("SdkInitialized", kBannerType, "");
  SendAdEvent("LoadBanner", kBannerType, "banner");
  Provider().LoadBanner(BannerPosition::Bottom);
}

void AdsManager::PauseForAd() {
  if (pausedForAd_) return;
  pausedForAd_ = true;
  StorePause::StopTime(PauseHolder::Advert, true);
}

// Only the advert's own hold goes: an offer panel or a day's end that paused the store stays.
void AdsManager::ResumeAfterAd() {
  if (!pausedForAd_) return;
  pausedForAd_ = false;
  StorePause::StopTime(PauseHolder::Advert, false);
}

void AdsManager::Describe(nlohmann::json& out) const {
  out["adsStarted"] = AdsStarted();
  out["gameTime"] = gameTime;
  out["interstitialTimeRemain"] = InterstitialTimeRemain();
  out["videoShowing"] = videoShowing_;
  out["interstitials"] = shownInterstitials.size();
  out["bannerVisible"] = Provider().BannerVisible();
}

}  // namespace grocer

using grocer::AdsManager;
GROCER_COMPONENT(AdsManager, t) {
  t.Field("rewardedAvailable", &AdsManager::rewardedAvailable);
  t.Field("defaultInterstitialNeedTime", &AdsManager::defaultInterstitialNeedTime);
  t.Field("InterstitialNeedTimeAfterRewarded", &AdsManager::InterstitialNeedTimeAfterRewarded);
  t.Field("interstitialWarning", &AdsManager::interstitialWarning);
  t.Field("targetTime", &AdsManager::targetTime);
  t.Method("SetRewardedAvailable", &AdsManager::SetRewardedAvailable);
}
