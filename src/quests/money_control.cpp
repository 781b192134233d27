#include "quests/money_control.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/economy_manager.h"
#include "core/format_currency.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace grocer {

int AddToMoneyTotal(int total, int amount) {
  // The sum is formed in long long, so 2147483647 + 1 clamps to 2147483647 instead of overflowing.
  const long long sum = static_cast<long long>(total) + amount;
  const long long limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(sum, -limit, limit));
}

namespace {
std::string SavedTotalKey() { return SavedKeys::CollectMoney(PlayerPrefs::GetInt(SavedKeys::QuestLevel, 0)); }
}  // namespace

int MoneyControl::ControlMoney() { return currentMoney = PlayerPrefs::GetInt(SavedTotalKey(), 0); }

void MoneyControl::SetControlMoney(int value) {
  currentMoney = value;
  PlayerPrefs::SetInt(SavedTotalKey(), value);
}

void MoneyControl::Control(int addingMoney) {
  Log::Debug(std::to_string(addingMoney));
  SetControlMoney(AddToMoneyTotal(ControlMoney(), addingMoney));
  CountChanged(*this);
}

// Adding 0 applies the clamp alone: a stored -2147483648 becomes -2147483647 before std::abs.
int MoneyControl::CurrentNumber() { return std::abs(AddToMoneyTotal(ControlMoney(), 0)); }
std::string MoneyControl::TargetNumberText() const { return FormatCurrency(targetMoney); }
// Changes only the copy in memory; the next ControlMoney overwrites it with the saved total.
void MoneyControl::RestoreCount(int count) { currentMoney = std::abs(AddToMoneyTotal(count, 0)); }
bool MoneyControl::GoalMet() { return CurrentNumber() >= targetMoney; }

void MoneyControl::Describe(nlohmann::json& out) const {
  TargetQuest::Describe(out);
  out["questStep"]["spend"] = spend;
  out["questStep"]["targetMoney"] = targetMoney;
}

void MoneyControl::Subscribe() {
  EconomyManager* economy = EconomyManager::Instance();
  if (!economy) return;
  (spend ? economy->SpendMoney : economy->AddingMoney).Add(this, &MoneyControl::Control);
}
// spend must still be what it was at Subscribe, or Remove addresses the other event and Control
// stays attached.
void MoneyControl::Unsubscribe() {
  EconomyManager* economy = EconomyManager::Instance();
  if (!economy) return;
  (spend ? economy->SpendMoney : economy->AddingMoney).Remove(this, &MoneyControl::Control);
}

}  // namespace grocer

using grocer::MoneyControl;
GROCER_COMPONENT(MoneyControl, t) {
  t.Inherit("TargetQuest");
  t.Field("currentMoney", &MoneyControl::currentMoney);
  t.Field("targetMoney", &MoneyControl::targetMoney);
  t.Field("spend", &MoneyControl::spend);
}
