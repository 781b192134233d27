#include "core/economy_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/format_currency.h"
#include "core/money_books.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/text.h"

namespace grocer {

namespace {
constexpr int kDeveloperMoney = 100;  ///< what the Up-arrow key adds
}

// The share is cut down, not rounded: popularity 70 gives 3 * 0.7 = 2.1, so 2, and the full 3
// needs 100 or more. NaN is turned away first because clamp would let it through.
int PopularityBonus(float popularity, bool popularityOpen) {
  if (!popularityOpen || std::isnan(popularity)) return 0;
  float share = std::clamp(popularity / 100.0f, 0.0f, 1.0f);
  return static_cast<int>(3 * share);
}

float IncomeAmount(int deltaValue, float multiplier, float popularity, bool popularityOpen) {
  return static_cast<float>(deltaValue) * multiplier + static_cast<float>(PopularityBonus(popularity, popularityOpen));
}

int WholeIncome(float amount) {
  if (std::isnan(amount)) return 0;
  // As a float this limit is 2147483648, one past the largest int; from there up the cast would be
  // undefined.
  if (amount >= 2147483647.0f) return 2147483647;
  if (amount <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(amount);
}

float SavedBalance(float saved) {
  if (!std::isfinite(saved)) return 0;
  return std::max(saved, 0.0f);
}

// A save from before the books, or one whose balance was repaired when read, starts them afresh
// from the balance it has: what went before cannot be told apart any more. Books saved as floats
// that agreed as floats did go on in whole units, their opening set so that they agree exactly.
void EconomyManager::OpenBooks(float balance) {
  const bool open = PlayerPrefs::HasKey(SavedKeys::MoneyOpening);
  const bool floats = MoneyBooksAreFloats();
  MoneyBooks books = ReadMoneyBooks();
  if (open && !floats && BooksAgree(balance, books)) return;
  const bool agreedAsFloats = floats && FloatBooksAgree(balance, PlayerPrefs::GetFloat(SavedKeys::MoneyOpening),
                                                        PlayerPrefs::GetFloat(SavedKeys::MoneyEarned),
                                                        PlayerPrefs::GetFloat(SavedKeys::MoneySpent));
  if (open && !agreedAsFloats)
    Log::Warning("MoneyOpening: the balance " + FormatWhole(balance) + " is not opening " +
                 std::to_string(books.opening) + " + earned " + std::to_string(books.earned) + " - spent " +
                 std::to_string(books.spent) + "; the books start again from it");
  books.opening = BalanceUnits(balance) - books.earned + books.spent;
  WriteMoneyBooks(books);
}

void EconomyManager::PayIntoZone(float from, int units) {
  // The whole drop from the current balance is booked: at 10.5, a call with from 10 and 4 units
  // leaves 6 and books 4.5 as spent, while the zones' count grows by 4.
  SetCurrency(from - static_cast<float>(units));
  if (units > 0)
    PlayerPrefs::SetInt(SavedKeys::MoneyPaidIntoZones, PlayerPrefs::GetInt(SavedKeys::MoneyPaidIntoZones) + units);
}

void EconomyManager::SetCurrency(float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Currency: refused a balance of " + std::to_string(value) + "; it stays at " + FormatWhole(currency));
    return;
  }
  if (started_) BookBalanceChange(currency, value);
  currency = value;
  if (currencyText) currencyText->SetText(FormatWhole(value));
  PlayerPrefs::SetFloat(SavedKeys::Currency, value);
  OnChangeCurrency.Invoke();
}

void EconomyManager::Start() {
  const IncomeModifiers& modifiers = IncomeModifiers::Hooks();
  if (modifiers.findProfitMultiplier) profitMultiplier = modifiers.findProfitMultiplier();
  if (!PlayerPrefs::HasKey(SavedKeys::Currency)) PlayerPrefs::SetFloat(SavedKeys::Currency, moneyControl ? currency : 0);
  const float saved = PlayerPrefs::GetFloat(SavedKeys::Currency);
  const float balance = SavedBalance(saved);
  if (!(balance == saved))
    Log::Warning(std::string("Currency: the saved balance ") + std::to_string(saved) + " is not a balance; using " +
                 FormatWhole(balance));
  OpenBooks(balance);
  SetCurrency(balance);
  started_ = true;
}

void EconomyManager::AddCurrency(int deltaValue) {
  if (deltaValue < 1) {
    SetCurrency(currency + static_cast<float>(deltaValue));
    SpendMoney.Invoke(deltaValue);
    return;
  }
  const IncomeModifiers& modifiers = IncomeModifiers::Hooks();
  float p = modifiers.popularity ? modifiers.popularity() : kNewStorePopularity;
  float multiplier = profitMultiplier ? profitMultiplier() : 1.0f;
  bool open = PlayerPrefs::GetInt(SavedKeys::PopularityOpen) == 1;
  float amount = IncomeAmount(deltaValue, multiplier, p, open);
  AddingMoney.Invoke(WholeIncome(amount));
  SetCurrency(currency + amount);
}

void EconomyManager::Update() {
  if (Input::GetKeyDown(Key::UpArrow)) AddCurrency(kDeveloperMoney);
}

}  // namespace grocer

using grocer::EconomyManager;
GROCER_COMPONENT(EconomyManager, t) {
  t.Field("currencyText", &EconomyManager::currencyText);
  t.Field("currency", &EconomyManager::currency);
  t.Field("moneyControl", &EconomyManager::moneyControl);
  t.Method("AddCurrency", &EconomyManager::AddCurrency);
}
