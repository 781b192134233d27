// The quest steps that count towards a target and show it on the mission panel's counter:
// customers served at a till, dirt cleaned, levels of one upgrade bought, baskets picked up,
// refills of any shelf, and shelf zones bought. The count is restored from the quest manager's
// saved counter after a restart.
#pragma once

#include <vector>

#include "platform/ref.h"
#include "quests/target_quest.h"

namespace grocer {

class Bascet;
class CheckOut;
class DirtController;
class Shelves;
class ShelveUnlockArea;
class Upgrade;
class UpgradePanelButton;

// current / target, with the goal met at current >= target.
class CountingQuest : public TargetQuest {
 public:
  bool HasCounter() const override { return true; }
  std::string TargetNumberText() const override;
  void RestoreCount(int count) override { Current() = count; }
  int CurrentNumber() override { return Current(); }
  bool GoalMet() override { return Current() >= Target(); }

 protected:
  virtual int& Current() = 0;
  virtual int Target() const = 0;
  // One more counted: the counter follows, then the goal is tested.
  void CountOne();
};

// Customers served (completed sales) at one checkout.
class TargetCountQuest : public CountingQuest {
 public:
  int currentCount = 0;
  int targetCount = 1;
  Ref<CheckOut> checkOut;

 protected:
  int& Current() override { return currentCount; }
  int Target() const override { return targetCount; }
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Sold() { CountOne(); }
};

class CleanQuest : public CountingQuest {
 public:
  int currentCount = 0;
  int targetCount = 1;
  Ref<DirtController> dirtController;

 protected:
  int& Current() override { return currentCount; }
  int Target() const override { return targetCount; }
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Cleaned() { CountOne(); }
};

// Levels of one upgrade bought while the step is active (not the upgrade's own level).
class UpgradeQuest : public CountingQuest {
 public:
  int targetCount = 1;
  int currentLevel = 0;
  Ref<Upgrade> upgrade;
  // Brought in as the step starts listening, not before: a level bought the moment the button
  // shows always counts.
  Ref<UpgradePanelButton> revealButton;

  // Adds the panel button that buys the upgrade, so a script or the autoplayer knows what to tap.
  void Describe(nlohmann::json& out) const override;

 protected:
  int& Current() override { return currentLevel; }
  int Target() const override { return targetCount; }
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Upgraded() { CountOne(); }
};

class MultipleBaskets : public CountingQuest {
 public:
  int currentIndex = 0;
  int targetIndex = 1;
  std::vector<Ref<Bascet>> bascets;

 protected:
  int& Current() override { return currentIndex; }
  int Target() const override { return targetIndex; }
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Grapped() { CountOne(); }
  std::vector<Ref<Bascet>> watched_;
};

// One per refill of any shelf the store has when the step is activated.
class MultiplaRefillQuest : public CountingQuest {
 public:
  int currentIndex = 0;
  int targetIndex = 1;

 protected:
  int& Current() override { return currentIndex; }
  int Target() const override { return targetIndex; }
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Refilled() { CountOne(); }
  std::vector<Ref<Shelves>> watched_;
};

// The number of the listed shelf zones that are bought (each listed zone counts on its own).
class MultipleShelfType : public CountingQuest {
 public:
  int currentIndex = 0;
  int targetIndex = 1;
  std::vector<Ref<ShelveUnlockArea>> neededUnlockObject;

  int CheckShelfs() const;
  void BuyingShelf();
  void Start() override;
  int CurrentNumber() override { return currentIndex = CheckShelfs(); }
  bool GoalMet() override { return CheckShelfs() >= targetIndex; }

 protected:
  int& Current() override { return currentIndex; }
  int Target() const override { return targetIndex; }
  void Subscribe() override;
  void Unsubscribe() override;
};

}  // namespace grocer
