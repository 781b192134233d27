// EconomyManager: the one owner of the player's money. It keeps the balance (a float that may
// hold fractions), shows it on the HUD, saves it on every change, credits income with the profit
// upgrade and the popularity bonus (income_modifiers.h), and tells listeners about each change.
#pragma once

#include "core/income_modifiers.h"
#include "core/singleton.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace grocer {

class Text;

// Income from one credit: the amount times the profit multiplier, plus 0..3 once popularity is
// open (one per full third of the meter).
float IncomeAmount(int deltaValue, float multiplier, float popularity, bool popularityOpen);
int PopularityBonus(float popularity, bool popularityOpen);
// The income as listeners hear it: truncated toward zero, held within int, 0 for NaN (a scene's
// multiplier can make the float amount anything).
int WholeIncome(float amount);
// The balance a saved value stands for: finite and not below 0; anything else (NaN, infinite,
// negative) is the first run's 0, and a negative one is clamped to 0.
float SavedBalance(float saved);

// Every change of the balance is booked in the money books (core/money_books.h) in the same frame.

class EconomyManager : public Singleton<EconomyManager> {
 public:
  Ref<Text> currencyText;     ///< the HUD label that shows the balance, rounded
  float currency = 0;         ///< money units; the scene's value is the first run's balance with moneyControl
  bool moneyControl = false;  ///< a first run starts with the scene's `currency` instead of 0
  IncomeModifiers::Reading profitMultiplier;  ///< the profit upgrade's value, found at start; empty: 1

  Event<> OnChangeCurrency;
  Event<int> AddingMoney;  ///< income credited, truncated toward zero
  Event<int> SpendMoney;   ///< zero or negative amount spent through AddCurrency

  float Currency() const { return currency; }
  // A NaN or infinite value (income that ran past every float) is refused and logged: the
  // balance stays where it was.
  void SetCurrency(float value);

  void AddCurrency(int deltaValue);
  // A step of paying into a purchase zone: the balance becomes `from` less `units` (`from` may
  // drop the balance's fraction, as paying always has). A debit like any other, and the units
  // are also counted on their own, so a save shows that the zones received what the balance gave.
  void PayIntoZone(float from, int units);
  bool CanIBuy(int cost) const { return currency >= static_cast<float>(cost); }

  void Start() override;
  void Update() override;

 private:
  void OpenBooks(float balance);
  bool started_ = false;  ///< the saved balance is restored: changes from now on are booked
};

}  // namespace grocer
