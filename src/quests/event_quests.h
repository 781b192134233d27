// The quest steps that complete on one event: the mop taken or put back, a zone bought, a shelf
// refilled, a delivery unloaded, the player walking into a spot, a look around the store with the
// HUD hidden, popularity reaching a mark, a sleeping worker woken. None of them shows a counter.
#pragma once

#include "platform/ref.h"
#include "platform/tween.h"
#include "quests/target_quest.h"

namespace grocer {

class BuyTrigger;
class MopArea;
class PopularityControl;
class ShelveUnlockArea;
class Shelves;
class VehicleProductManager;
class Worker;

class TakeMopQuest : public TargetQuest {
 public:
  Ref<MopArea> mopArea;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

// The mop goes back on its stand. A shopkeeper without the mop has met the goal: so a restart
// while holding it (the held mop is not saved) does not leave the quest waiting.
class BreakMopQuest : public TargetQuest {
 public:
  Ref<MopArea> mopArea;

  bool GoalMet() override;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

class UnlockShelfQuest : public TargetQuest {
 public:
  Ref<BuyTrigger> buyTrigger;

  bool GoalMet() override;  ///< the zone is already bought

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

// Products put on the shelf that the zone sells.
class RefillShelf : public TargetQuest {
 public:
  Ref<ShelveUnlockArea> shelveUnlockArea;
  Ref<BuyTrigger> areaUnlocked;  ///< not used

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  Ref<Shelves> watched_;  // the zone's shelf when activated
};

// Starts the first delivery in its short tutorial form and waits for it to be unloaded.
class WaitProductQuest : public TargetQuest {
 public:
  Ref<VehicleProductManager> vehicleProductManager;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

// The player walks into the step's trigger volume.
class ColliderQuest : public TargetQuest {
 public:
  void OnTriggerEnter(Collider& other) override;
};

// The HUD is hidden for lookTime seconds so the player can look at what just opened.
class LookQuest : public TargetQuest {
 public:
  float lookTime = 2;  ///< seconds

  void AddCount() { ReportCompletion(); }
  void OnDestroy() override;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void ShowHud(bool shown);
  Tween look_;
  bool hidHud_ = false;
};

// Popularity reaches targetHappy (checked on each change, not at activation).
class IncreaseHappy : public TargetQuest {
 public:
  int targetHappy = 60;  ///< popularity 0..100
  Ref<PopularityControl> popularityControl;

  void Start() override;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void Changed();
};

// The shopkeeper wakes a sleeping worker. The worker falls asleep as the step begins, so the
// quest never waits for its awake time to run out; after a restart (sleep is not saved) the
// step's new start puts it to sleep again.
class WakeWorkerQuest : public TargetQuest {
 public:
  Ref<Worker> worker;

  // A worker that is not hired can never be woken: the quest does not hold the sequence up.
  bool GoalMet() override;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

}  // namespace grocer
