#include "platform/ads/local_ads_provider.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_placement_titles.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/ui/screen_area.h"

namespace grocer {

namespace {

constexpr const char* kBannerName = "AdsBanner";
constexpr const char* kInterstitialName = "AdsInterstitial";
constexpr const char* kRewardedName = "AdsRewarded";
constexpr float kBannerHeight = 150;  // canvas units of the short side's 1080

// In these nested braces nlohmann::json makes an object when every element is a pair that starts
// with a string, and an array otherwise, so {0.5, 0.5} stays an array of numbers.
nlohmann::json Rect(nlohmann::json anchorMin, nlohmann::json anchorMax, nlohmann::json size, nlohmann::json position,
                    nlohmann::json pivot = {0.5, 0.5}) {
  return {{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"sizeDelta", size},
          {"anchoredPosition", position}, {"pivot", pivot}};
}

nlohmann::json Label(const std::string& name, const std::string& text, float size, nlohmann::json position) {
  return {{"name", name},
          {"components",
           {Rect({0.5, 0.5}, {0.5, 0.5}, {900, size * 1.6}, position),
            {{"type", "Text"},
             {"text", text},
             {"fontSize", size},
             {"color", "#FFFFFF"},
             {"bold", true},
             {"shrinkToFit", true}}}}};
}

// The strip along the bottom of the screen; it lets touches through to the game.
nlohmann::json BannerDocument() {
  nlohmann::json strip = {{"name", "Strip"},
                          {"components",
                           {Rect({0, 0}, {1, 0}, {0, kBannerHeight}, {0, 0}, {0.5, 0}),
                            {{"type", "Image"}, {"color", "#1E2A38F0"}, {"raycastTarget", false}}}},
                          {"children", {Label("Label", "Advert banner", 46, {0, 0})}}};
  return {
      {"objects",
       {{{"name", kBannerName},
         {"components",
          {{{"type", "Canvas"}, {"sortingOrder", LocalAdsProvider::kOverlaySortingOrder}, {"scaleMode", "ShortSide"}},
           {{"type", "InterfaceLayer"}, {"layer", "adverts"}}}},
         {"children", {strip}}}}}};
}

// A full-screen advert: it covers the game and catches every touch until it closes.
nlohmann::json FullScreenDocument(bool rewarded, float seconds, const std::string& placement) {
  std::string root = rewarded ? kRewardedName : kInterstitialName;
  nlohmann::json close = {
      {"name", "Close"},
      {"components",
       {Rect({1, 1}, {1, 1}, {150, 150}, {-110, -130}),
        {{"type", "Image"}, {"color", "#FFFFFF"}, {"sprite", "circle"}},
        {{"type", "Button"}}}},
      {"children",
       {{{"name", "Cross"},
         {"components", {Rect({0.5, 0.5}, {0.5, 0.5}, {80, 80}, {0, 0}), {{"type", "Image"}, {"color", "#1E2A38"}, {"sprite", "cross"}}}}}}}};
  nlohmann::json cover = {
      {"name", "Cover"},
      {"components",
       {Rect({0, 0}, {1, 1}, {0, 0}, {0, 0}), {{"type", "Image"}, {"color", rewarded ? "#2B1E4AF8" : "#122638F8"}}}},
      {"children",
       {Label("Title", rewarded ? "Reward video" : "Advert", 90, {0, 260}),
        Label("Placement", rewarded ? AdPlacementTitles::For(placement) : "", 52, {0, 130}),
        Label("Countdown", AdOverlay::Caption(rewarded, seconds), 64, {0, -40}), close}}};
  return {{"objects",
           {{{"name", root},
             {"components",
              {{{"type", "Canvas"},
                {"sortingOrder", LocalAdsProvider::kOverlaySortingOrder + 1},
                {"scaleMode", "ShortSide"}},
               {{"type", "InterfaceLayer"}, {"layer", "adverts"}, {"modal", true}},
               {{"type", "AdOverlay"},
                {"rewarded", rewarded},
                {"seconds", seconds},
                {"countdownText", root + "/Cover/Countdown"},
                {"closeButton", root + "/Cover/Close"}}}},
             {"children", {cover}}}}}};
}

GameObject* Build(const nlohmann::json& document, const char* name) {
  Scene& scene = Engine::Instance().scene();
  // A failed load is logged and turned into null, so OpenOverlay can report a failed show instead
  // of letting the exception reach the game.
  try {
    SceneLoader::LoadJson(scene, document, "(local ads)");
  } catch (const std::exception& e) {
    Log::Error(std::string("Local ads: cannot build the advert: ") + e.what());
    return nullptr;
  }
  // The newest root of that name is the one just built.
  GameObject* built = nullptr;
  // There is no break, so of several roots with this name the last one listed wins.
  for (GameObject* root : scene.roots())
    if (root->name == name) built = root;
  return built;
}

}  // namespace

bool ParseAdsBehaviour(std::string_view text, AdsBehaviour& out) {
  // Comparing through AdsBehaviourName keeps each spelling in one place; a new behaviour must be
  // added both to this list and to the switch there. On unknown text, out is left unchanged.
  for (AdsBehaviour b : {AdsBehaviour::Normal, AdsBehaviour::Instant, AdsBehaviour::NoFill, AdsBehaviour::Cancel})
    if (text == AdsBehaviourName(b)) return out = b, true;
  return false;
}

const char* AdsBehaviourName(AdsBehaviour behaviour) {
  switch (behaviour) {
    case AdsBehaviour::Normal: return "normal";
    case AdsBehaviour::Instant: return "instant";
    case AdsBehaviour::NoFill: return "nofill";
    case AdsBehaviour::Cancel: return "cancel";
  }
  return "normal";
}

namespace {
// A fresh engine gets a fresh network of the default behaviour: nothing queued or showing
// survives a restart, so a video cut off by a restart can never pay out afterwards.
struct CurrentAdsProvider : EngineService {
  std::unique_ptr<AdsProvider> provider;
  void Reset() override { provider = std::make_unique<LocalAdsProvider>(); }
};

std::unique_ptr<AdsProvider>& CurrentProvider() {
  static std::unique_ptr<AdsProvider>& provider = Engine::Services().Get<CurrentAdsProvider>().provider;
  return provider;
}
}  // namespace

AdsProvider& AdsProvider::Current() {
  auto& provider = CurrentProvider();
  if (!provider) provider = std::make_unique<LocalAdsProvider>();
  return *provider;
}

// Replacing the provider destroys the old one with its queue and its event listeners, so
// subscribers must register again and must not keep a reference from Current().
void AdsProvider::SetCurrent(std::unique_ptr<AdsProvider> provider) { CurrentProvider() = std::move(provider); }

LocalAdsProvider::~LocalAdsProvider() {
  // The overlay belongs to the scene and can outlive this provider; its callback captures this, so
  // it is cut off here.
  if (overlay_)
    if (auto* o = overlay_->GetComponent<AdOverlay>()) o->finished = nullptr;
}

void LocalAdsProvider::Queue(std::function<void()> event) { queue_.push_back(std::move(event)); }

void LocalAdsProvider::Init() {
  Queue([this] { OnSdkInitialized.Invoke(); });
  // Queued after the initialised event, so listeners hear of the SDK first and of the unavailable
  // videos second.
  if (behaviour_ == AdsBehaviour::NoFill) Queue([this] { OnRewardedAvailabilityChanged.Invoke(false); });
}

void LocalAdsProvider::LoadBanner(BannerPosition) {
  if (behaviour_ == AdsBehaviour::NoFill) return;  // no banner to fill the slot
  Queue([this] {
    bannerLoaded_ = true;
    OnBannerLoaded.Invoke("banner");
  });
}

void LocalAdsProvider::ShowBanner() {
  if (behaviour_ == AdsBehaviour::NoFill) return;
  // The flag records what is wanted and SyncBanner builds or removes the strip to match, so
  // repeated calls do not stack banners.
  bannerShown_ = true;
  SyncBanner();
}

void LocalAdsProvider::HideBanner() {
  bannerShown_ = false;
  SyncBanner();
}

// The strip follows the shown flag, and comes back when a new scene took the old one away.
void LocalAdsProvider::SyncBanner() {
  if (bannerShown_ && !banner_) banner_ = Build(BannerDocument(), kBannerName);
  if (!bannerShown_ && banner_) {
    Engine::Instance().scene().Destroy(*banner_);
    banner_.Reset();
  }
  ScreenArea::ReserveBottomStrip(banner_ ? kBannerHeight : 0);
}

bool LocalAdsProvider::IsRewardedVideoAvailable() const {
  // An open interstitial also makes videos unavailable, since both use the same overlay slot.
  return behaviour_ != AdsBehaviour::NoFill && showing_ == Showing::None;
}

void LocalAdsProvider::ReportSuggestedRewarded(const std::string&) {}

bool LocalAdsProvider::FullScreenShowing() const { return showing_ != Showing::None; }

void LocalAdsProvider::ShowInterstitial(const std::string& placement) {
  if (behaviour_ == AdsBehaviour::NoFill || showing_ != Showing::None) {
    // Even a refusal is queued, with its own copy of the placement, so the caller gets the answer
    // from DispatchEvents and not inside this call.
    Queue([this, placement] { OnInterstitialShowFailed.Invoke(placement); });
    return;
  }
  if (behaviour_ == AdsBehaviour::Normal) {
    OpenOverlay(Showing::Interstitial, placement);
    return;
  }
  Queue([this, placement] { OnInterstitialShown.Invoke(placement); });
  Queue([this, placement] { OnInterstitialClosed.Invoke(placement); });
}

void LocalAdsProvider::ShowRewardedVideo(const std::string& placement) {
  if (!IsRewardedVideoAvailable()) {
    Queue([this, placement] { OnRewardedShowFailed.Invoke(placement); });
    return;
  }
  if (behaviour_ == AdsBehaviour::Normal) {
    OpenOverlay(Showing::Rewarded, placement);
    return;
  }
  // Instant and cancel: the whole video passes before the game's next frame.
  Queue([this, placement] { OnRewardedStarted.Invoke(placement); });
  // Instant gives started, rewarded, closed; cancel leaves out the middle one, so only the
  // rewarded event tells a watched video from an abandoned one.
  if (behaviour_ == AdsBehaviour::Instant) Queue([this, placement] { OnRewardedRewarded.Invoke(placement); });
  Queue([this, placement] { OnRewardedClosed.Invoke(placement); });
}

void LocalAdsProvider::OpenOverlay(Showing kind, const std::string& placement) {
  bool rewarded = kind == Showing::Rewarded;
  GameObject* built = Build(FullScreenDocument(rewarded, rewarded ? kRewardedSeconds : kInterstitialSeconds, placement),
                            rewarded ? kRewardedName : kInterstitialName);
  AdOverlay* overlay = built ? built->GetComponent<AdOverlay>() : nullptr;
  // Nothing has been recorded yet, so a failed build leaves showing_ at None and later requests
  // can still succeed.
  if (!overlay) {
    Queue([this, rewarded, placement] {
      if (rewarded) OnRewardedShowFailed.Invoke(placement);
      else OnInterstitialShowFailed.Invoke(placement);
    });
    return;
  }
  showing_ = kind;
  placement_ = placement;
  overlay_ = built;
  overlay->finished = [this](bool watched) { OverlayFinished(watched); };
  Queue([this, rewarded, placement] {
    if (rewarded) OnRewardedStarted.Invoke(placement);
    else OnInterstitialShown.Invoke(placement);
  });
}

void LocalAdsProvider::OverlayFinished(bool watchedToEnd) {
  // CloseOverlay clears both fields, so they are copied first for the events queued after it.
  Showing kind = showing_;
  std::string placement = placement_;
  CloseOverlay();
  if (kind == Showing::Rewarded) {
    // The reward is queued ahead of the closed event, and showing_ is already None by then, so a
    // listener of either can request the next advert.
    if (watchedToEnd) Queue([this, placement] { OnRewardedRewarded.Invoke(placement); });
    Queue([this, placement] { OnRewardedClosed.Invoke(placement); });
  } else if (kind == Showing::Interstitial) {
    Queue([this, placement] { OnInterstitialClosed.Invoke(placement); });
  }
}

void LocalAdsProvider::CloseOverlay() {
  if (overlay_) Engine::Instance().scene().Destroy(*overlay_);
  overlay_.Reset();
  showing_ = Showing::None;
  placement_.clear();
}

// A scene change takes the overlay with it: that advert was never finished, so it reports nothing.
void LocalAdsProvider::ForgetLostOverlay() {
  // An empty overlay_ while showing_ is set means the object went without calling finished;
  // resetting showing_ lets adverts be requested again.
  if (showing_ != Showing::None && !overlay_) {
    Log::Info("Local ads: the " + std::string(showing_ == Showing::Rewarded ? "video" : "interstitial") + " for " +
              placement_ + " was cut off");
    showing_ = Showing::None;
    placement_.clear();
  }
}

void LocalAdsProvider::DispatchEvents() {
  ForgetLostOverlay();
  SyncBanner();
  // Most frames bring nothing (and an empty deque still allocates).
  if (queue_.empty()) return;
  // Listeners may show the next advert, which queues more: those wait for the next pump.
  std::deque<std::function<void()>> batch;
  // Swapping leaves queue_ empty for new events, so a listener that queues more cannot disturb the
  // deque being walked.
  batch.swap(queue_);
  for (auto& event : batch) event();
}

}  // namespace grocer
