// RewardOffer: the one seam between a reward object and whatever grants it. Until rewarded
// adverts and boost panels exist, the store's offer is DirectRewardOffer: it grants at once and
// closes. The boost panels will install their own offer here (open a panel, pause, wait for the
// video) and everything that asks "is an offer open?" keeps working.
#pragma once

namespace grocer {

class RewardObj;

class RewardOffer {
 public:
  virtual ~RewardOffer() = default;
  // Shows the offer of `reward`; the offer ends by itself (taken or declined).
  virtual void Open(RewardObj& reward) = 0;
  // An offer is showing; the player's reward touch waits, and an offer's object stays.
  virtual bool IsOpen() const = 0;
  // Whether the offer showing is this object's.
  virtual bool IsOpenFor(const RewardObj& reward) const = 0;

  // The store's offer (DirectRewardOffer unless another was installed).
  static RewardOffer& Current();
  // Installs `offer` (not owned; null puts the direct one back).
  static void Install(RewardOffer* offer);
};

// Grants the reward as soon as it is opened: runs the object's OnRewardGained and removes the
// object, as a taken offer does.
class DirectRewardOffer : public RewardOffer {
 public:
  void Open(RewardObj& reward) override;
  bool IsOpen() const override { return false; }
  bool IsOpenFor(const RewardObj&) const override { return false; }
  int granted = 0;  ///< offers granted so far
};

}  // namespace grocer
