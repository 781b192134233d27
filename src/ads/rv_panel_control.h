// RvPanelControl: the boost offers and the boosts themselves. It opens and closes the five offer
// panels (free and video skateboard, free and video capacity, money), starts a boost by creating
// its countdown badge, and holds the flags the player reads: `skate` (1.8 times the speed) and
// `capacity` (four crates more). A boost is on while at least one badge of its kind runs. It is
// the store's reward offer: a reward object the player stops on opens its panel here.
#pragma once

#include <string>

#include "ads/reward_offer.h"
#include "core/shared_types.h"
#include "core/singleton.h"
#include "platform/template_ref.h"

namespace grocer {

// A boost's time left as the badge shows it: whole minutes and seconds, "01:59" for 119.9 s.
std::string BoostCountdownText(float remainingSeconds);

class RewardObj;

class RvPanelControl : public Singleton<RvPanelControl>, public RewardOffer {
 public:
  static constexpr float kBadgeSpacing = 150;  ///< canvas units between two badges, top to bottom

  Ref<GameObject> moneyRvPanel, capacityRvPanel, freeCapacityPanel, skateRvPanel, freeSkatePanel;
  bool skate = false;      ///< the skateboard boost runs
  bool capacity = false;   ///< the capacity boost runs
  bool openPanel = false;  ///< an offer panel (or the end-of-day panel) is open
  TemplateRef capacityInfo, freeCapacityInfo, skateInfo, freeSkateInfo, megaPhoneInfo;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The offer of a reward object: pauses the store and shows its panel (the first skateboard
  // and capacity offers free).
  void Open(RewardObj& reward) override;
  bool IsOpen() const override { return openPanel; }
  bool IsOpenFor(const RewardObj& reward) const override;
  // Starts a boost: `reward` is a Reward value (Capacity 1, Skate 2, Megaphone 3).
  void AddInfo(int reward);
  // Closes the offer panels and resumes the game; an offer taken (not `noThanks`) removes the
  // reward object the player stands on.
  void DisablePanel(bool noThanks);

  // Badges of a kind: true when this one is the first to start or the last to end.
  bool BoostBegins(Reward reward);
  bool BoostEnds(Reward reward);
  int RunningBadges(Reward reward) const;
  // Stacks the live badges from the top, in the order they started.
  void LayOutBadges();

  void Describe(nlohmann::json& out) const override;

 private:
  int& Count(Reward reward);
  Ref<RewardObj> offered_;  // the reward object whose panel is open
  int skateBadges_ = 0, capacityBadges_ = 0, megaphoneBadges_ = 0;
};

}  // namespace grocer
