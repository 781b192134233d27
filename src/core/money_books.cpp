#include "core/money_books.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/saved_keys.h"
#include "platform/player_prefs.h"

namespace grocer {

namespace {

constexpr int64_t kBillion = 1'000'000'000;
constexpr int64_t kMostUnits = 2'000'000'000 * kBillion;

std::string BillionsKey(std::string_view key) { return std::string(key) + "Billions"; }

bool SavedAsFloat(std::string_view key) {
  auto it = PlayerPrefs::All().find(key);
  return it != PlayerPrefs::All().end() && it->second.type == PrefValue::Type::Float;
}

int64_t ReadBook(std::string_view key) {
  if (SavedAsFloat(key)) return BalanceUnits(std::round(PlayerPrefs::GetFloat(key)));
  return static_cast<int64_t>(PlayerPrefs::GetInt(BillionsKey(key))) * kBillion + PlayerPrefs::GetInt(key);
}

// Both parts carry the sign: units = billions x 10^9 + the rest.
void WriteBook(std::string_view key, int64_t units) {
  units = std::clamp(units, -kMostUnits, kMostUnits);
  PlayerPrefs::SetInt(key, static_cast<int>(units % kBillion));
  PlayerPrefs::SetInt(BillionsKey(key), static_cast<int>(units / kBillion));
}

void AddToBook(std::string_view key, int64_t units) {
  if (units != 0) WriteBook(key, ReadBook(key) + units);
}

}  // namespace

int64_t BalanceUnits(float balance) {
  if (std::isnan(balance)) return 0;
  // Every float is exact as a double, and so is its floor; compared before converting, since a
  // double beyond int64 does not convert.
  const double units = std::floor(static_cast<double>(balance));
  if (units >= static_cast<double>(kMostUnits)) return kMostUnits;
  if (units <= static_cast<double>(-kMostUnits)) return -kMostUnits;
  return static_cast<int64_t>(units);
}

bool BooksAgree(float balance, const MoneyBooks& books) {
  return BalanceUnits(balance) == books.opening + books.earned - books.spent;
}

MoneyBooks ReadMoneyBooks() {
  return {ReadBook(SavedKeys::MoneyOpening), ReadBook(SavedKeys::MoneyEarned), ReadBook(SavedKeys::MoneySpent)};
}

bool MoneyBooksAreFloats() { return SavedAsFloat(SavedKeys::MoneyOpening); }

bool FloatBooksAgree(float balance, float opening, float earned, float spent) {
  const double expected = static_cast<double>(opening) + earned - spent;
  const double through = std::fabs(static_cast<double>(opening)) + std::fabs(earned) + std::fabs(spent);
  return std::fabs(expected - balance) <= std::max(0.5, 1e-6 * through);
}

void WriteMoneyBooks(const MoneyBooks& books) {
  WriteBook(SavedKeys::MoneyOpening, books.opening);
  WriteBook(SavedKeys::MoneyEarned, books.earned);
  WriteBook(SavedKeys::MoneySpent, books.spent);
}

void BookBalanceChange(float from, float to) {
  const int64_t change = BalanceUnits(to) - BalanceUnits(from);
  if (change > 0) AddToBook(SavedKeys::MoneyEarned, change);
  if (change < 0) AddToBook(SavedKeys::MoneySpent, -change);
}

}  // namespace grocer
