#include "ui/day_summary.h"

#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "core/economy_manager.h"
#include "core/format_currency.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/ui/text.h"

namespace grocer {

namespace {
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
int Saved(std::string_view key) { return std::max(PlayerPrefs::GetInt(key, 0), 0); }
}  // namespace

std::string DaySummaryText(int earned, int customers, int items) {
  return "Today: earned " + FormatCurrency(earned) + ", served " + Counted(customers, "customer", "customers") +
         ", sold " + Counted(items, "item", "items") + ".";
}

void DaySummary::Start() {
  earned = Saved(SavedKeys::DayEarned);
  customers = Saved(SavedKeys::DayCustomers);
  items = Saved(SavedKeys::DayItems);
  if (EconomyManager* economy = EconomyManager::Instance()) {
    economy->AddingMoney.Add(this, &DaySummary::Earned);
    listening_ = true;
  }
  // Tills bought later are in the scene already, only inactive.
  for (CheckOut* till : Engine::Instance().scene().FindObjectsOfType<CheckOut>(true))
    tills_.push_back({Ref<CheckOut>(till), till->sales, till->itemsSold});
}

void DaySummary::OnDestroy() {
  if (!listening_) return;
  if (EconomyManager* economy = EconomyManager::Existing()) economy->AddingMoney.Remove(this, &DaySummary::Earned);
}

void DaySummary::Earned(int amount) {
  if (amount <= 0) return;
  earned += amount;
  Save();
}

// A till says that it sold, not how many items it charged; its counters tell both, a few reads a frame.
void DaySummary::Update() {
  bool changed = false;
  for (TillSeen& seen : tills_) {
    if (!seen.till) continue;
    const CheckOut& till = *seen.till;
    if (till.sales == seen.sales && till.itemsSold == seen.items) continue;
    customers += std::max(till.sales - seen.sales, 0);
    items += std::max(till.itemsSold - seen.items, 0);
    seen.sales = till.sales;
    seen.items = till.itemsSold;
    changed = true;
  }
  if (changed) Save();
}

void DaySummary::Save() const {
  PlayerPrefs::SetInt(SavedKeys::DayEarned, earned);
  PlayerPrefs::SetInt(SavedKeys::DayCustomers, customers);
  PlayerPrefs::SetInt(SavedKeys::DayItems, items);
}

void DaySummary::CloseDay() {
  Update();  // a sale of this very frame counts today
  if (summaryText) summaryText->SetText(DaySummaryText(earned, customers, items));
  earned = customers = items = 0;
  Save();
}

void DaySummary::Describe(nlohmann::json& out) const {
  out["daySummary"] = {{"earned", earned}, {"customers", customers}, {"items", items}};
}

}  // namespace grocer

using grocer::DaySummary;
GROCER_COMPONENT(DaySummary, t) {
  t.Field("summaryText", &DaySummary::summaryText);
  t.Method("CloseDay", &DaySummary::CloseDay);
}
