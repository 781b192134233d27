// MoneyControl: the quest step of a money goal: earn (or spend on upgrades) a total since the
// step became active. The running total is saved under the quest's own key, so it survives a
// restart; a spending total is negative and shown as a positive amount.
#pragma once

#include "quests/target_quest.h"

namespace grocer {

// The running total after an amount: held within int, and never at its lowest value, whose
// absolute value an int cannot hold.
int AddToMoneyTotal(int total, int amount);

class MoneyControl : public TargetQuest {
 public:
  int currentMoney = 0;   ///< money units, negative for spending
  int targetMoney = 100;  ///< money units
  bool spend = false;     ///< count money spent instead of money earned

  // Saved under "<QuestLevel>CollectMoney" at the moment of each access.
  int ControlMoney();
  void SetControlMoney(int value);
  void Control(int addingMoney);

  bool HasCounter() const override { return true; }
  int CurrentNumber() override;
  std::string TargetNumberText() const override;
  void RestoreCount(int count) override;
  bool GoalMet() override;
  void Describe(nlohmann::json& out) const override;  ///< adds "spend" and "targetMoney" to "questStep"

 protected:
  void Subscribe() override;
  void Unsubscribe() override;
};

}  // namespace grocer
