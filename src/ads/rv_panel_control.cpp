#include "ads/rv_panel_control.h"

#include <cmath>
#include <cstdio>

#include "ads/reward_obj.h"
#include "ads/rv_timer_manager.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "player/player_movement.h"
#include "player/player_trigger.h"
#include "ui/store_pause.h"

namespace grocer {

std::string BoostCountdownText(float remainingSeconds) {
  // NaN, infinite and negative times all count as 0. Both parts round down, so 60.5 gives "01:00"
  // and 0.9 already gives "00:00".
  float left = std::isfinite(remainingSeconds) ? std::max(remainingSeconds, 0.0f) : 0.0f;
  int minutes = static_cast<int>(std::floor(left / 60));
  int seconds = static_cast<int>(std::floor(std::fmod(left, 60.0f)));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  return text;
}

void RvPanelControl::Awake() {
  for (GameObject* panel : {moneyRvPanel.Get(), capacityRvPanel.Get(), freeCapacityPanel.Get(), skateRvPanel.Get(),
                            freeSkatePanel.Get()})
    if (panel) panel->SetActive(false);
  RewardOffer::Install(this);
}

void RvPanelControl::OnDestroy() {
  StorePause::StopTime(PauseHolder::OfferPanel, false);
  if (&RewardOffer::Current() == this) RewardOffer::Install(nullptr);
}

namespace {
// The free offer shows once; its key is made when it shows, so a restart offers the video.
void ShowOnce(std::string_view firstKey, GameObject* freePanel, GameObject* videoPanel) {
  bool first = !PlayerPrefs::HasKey(firstKey);
  if (first) PlayerPrefs::SetInt(firstKey, 1);
  if (GameObject* panel = first ? freePanel : videoPanel) panel->SetActive(true);
}
}  // namespace

void RvPanelControl::Open(RewardObj& reward) {
  if (openPanel) return;
  StorePause::StopTime(PauseHolder::OfferPanel, true);
  if (reward.skate) ShowOnce(SavedKeys::FirstSkate, freeSkatePanel.Get(), skateRvPanel.Get());
  else if (reward.money) {
    if (moneyRvPanel) moneyRvPanel->SetActive(true);
  } else if (reward.capacity) {
    ShowOnce(SavedKeys::FirstCapacity, freeCapacityPanel.Get(), capacityRvPanel.Get());
  }
  offered_ = &reward;
  openPanel = true;
}

bool RvPanelControl::IsOpenFor(const RewardObj& reward) const { return openPanel && offered_.Get() == &reward; }

// The player reads the boosts through these two questions.
void RvPanelControl::Start() {
  Scene& scene = Engine::Instance().scene();
  Ref<RvPanelControl> self(this);
  // The lambdas read the flags at each call, so a boost change needs no notification, and an empty
  // self reads as no boost.
  if (auto* movement = scene.FindObjectOfType<PlayerMovement>(true))
    movement->skateBoost = [self] { return self && self->skate; };
  if (auto* trigger = scene.FindObjectOfType<PlayerTrigger>(true))
    trigger->capacityBoost = [self] { return self && self->capacity; };
}

void RvPanelControl::AddInfo(int reward) {
  TemplateRef badge;
  // The badge keys are separate from the offer keys used in Open, so showing a free panel does not
  // use up the free badge.
  auto firstTime = [](std::string_view key, const TemplateRef& free, const TemplateRef& paid) {
    if (PlayerPrefs::HasKey(key)) return paid;
    PlayerPrefs::SetInt(key, 1);
    return free;
  };
  switch (static_cast<Reward>(reward)) {
    case Reward::Megaphone: badge = megaPhoneInfo; break;
    case Reward::Skate: badge = firstTime(SavedKeys::FirstSkateInfo, freeSkateInfo, skateInfo); break;
    case Reward::Capacity: badge = firstTime(SavedKeys::FirstCapacityInfo, freeCapacityInfo, capacityInfo); break;
    default: return;
  }
  if (!badge) return;
  // The badge must be a child of this transform, because LayOutBadges looks only there.
  if (Instantiate(badge, &transform())) LayOutBadges();
}

void RvPanelControl::DisablePanel(bool noThanks) {
  StorePause::StopTime(PauseHolder::OfferPanel, false);
  Scene& scene = Engine::Instance().scene();
  PlayerTrigger* trigger = scene.FindObjectOfType<PlayerTrigger>(true);
  Ref<RewardObj> reward = offered_ ? offered_ : trigger ? trigger->rewardObj : Ref<RewardObj>();
  offered_.Reset();
  if (trigger) trigger->rewardObj.Reset();
  // A taken offer grants what its object carries (the money offer's amount) and leaves the store.
  if (!noThanks && reward && !reward->gameObject().IsBeingDestroyed()) {
    reward->OnRewardGained.Invoke();
    if (reward) scene.Destroy(reward->gameObject());
  }
  for (GameObject* panel : {moneyRvPanel.Get(), capacityRvPanel.Get(), freeCapacityPanel.Get(), skateRvPanel.Get(),
                            freeSkatePanel.Get()})
    if (panel) panel->SetActive(false);
  openPanel = false;
}

int& RvPanelControl::Count(Reward reward) {
  static int none = 0;
  switch (reward) {
    case Reward::Skate: return skateBadges_;
    case Reward::Capacity: return capacityBadges_;
    case Reward::Megaphone: return megaphoneBadges_;
    // A kind without a counter gets a shared scratch value, reset at each call so that increments
    // never add up.
    default: return none = 0;
  }
}

int RvPanelControl::RunningBadges(Reward reward) const { return const_cast<RvPanelControl*>(this)->Count(reward); }

// With two skate badges, the starts return true then false, and the ends return false (2 to 1)
// then true (1 to 0).
bool RvPanelControl::BoostBegins(Reward reward) { return ++Count(reward) == 1; }

bool RvPanelControl::BoostEnds(Reward reward) {
  int& count = Count(reward);
  // An end without a matching start leaves the count at 0 instead of making it negative, which
  // would hide the next first start.
  if (count <= 0) return false;
  return --count == 0;
}

void RvPanelControl::LayOutBadges() {
  int row = 0;
  for (Transform* child : transform().children()) {
    GameObject& badge = child->gameObject();
    // Badges being destroyed take no row, so the rest close the gap: three live ones stand at 0,
    // -150 and -300.
    if (badge.IsBeingDestroyed() || !badge.GetComponent<RvTimerManager>()) continue;
    if (auto* rect = badge.GetComponent<RectTransform>()) rect->anchoredPosition.y = -kBadgeSpacing * static_cast<float>(row);
    ++row;
  }
}

void RvPanelControl::Describe(nlohmann::json& out) const {
  out["skate"] = skate;
  out["capacity"] = capacity;
  out["openPanel"] = openPanel;
  out["megaphone"] = megaphoneBadges_ > 0;
}

}  // namespace grocer

using grocer::RvPanelControl;
GROCER_COMPONENT(RvPanelControl, t) {
  t.Field("moneyRvPanel", &RvPanelControl::moneyRvPanel);
  t.Field("capacityRvPanel", &RvPanelControl::capacityRvPanel);
  t.Field("freeCapacityPanel", &RvPanelControl::freeCapacityPanel);
  t.Field("skateRvPanel", &RvPanelControl::skateRvPanel);
  t.Field("freeSkatePanel", &RvPanelControl::freeSkatePanel);
  t.Field("capacityInfo", &RvPanelControl::capacityInfo);
  t.Field("freeCapacityInfo", &RvPanelControl::freeCapacityInfo);
  t.Field("skateInfo", &RvPanelControl::skateInfo);
  t.Field("freeSkateInfo", &RvPanelControl::freeSkateInfo);
  t.Field("megaPhoneInfo", &RvPanelControl::megaPhoneInfo);
  t.Method("AddInfo", &RvPanelControl::AddInfo);
  t.Method("DisablePanel", &RvPanelControl::DisablePanel);
}
