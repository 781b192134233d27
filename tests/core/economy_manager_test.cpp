// The balance: saved on every change, credited through the income path with the profit
// multiplier and the popularity bonus, debited without either.
#include "core/economy_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format_currency.h"
#include "core/money_books.h"
#include "platform/input.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct IncomeCase {
  int delta;
  float multiplier;
  float popularity;
  bool open;
  float expected;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const IncomeCase& c, std::ostream* os) {
  *os << c.delta << " x " << c.multiplier << ", popularity " << c.popularity
      << (c.open ? "" : ", meter closed") << ": " << c.expected;
}

class Income : public ::testing::TestWithParam<IncomeCase> {};

// The multiplier applies to the amount and the bonus is added after it: 4 * 1.15 with no bonus is
// 4.6, and 4 at popularity 50 is 4 + 1 = 5.
TEST_P(Income, IsAmountTimesMultiplierPlusBonus) {
  const IncomeCase& c = GetParam();
  EXPECT_FLOAT_EQ(IncomeAmount(c.delta, c.multiplier, c.popularity, c.open), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Income,
                         ::testing::Values(IncomeCase{4, 1.0f, 50, true, 5},      // bonus 1 from a third
                                           IncomeCase{4, 1.0f, 50, false, 4},     // meter not open
                                           IncomeCase{4, 1.0f, 100, true, 7},     // bonus 3 only at 100
                                           IncomeCase{4, 1.0f, 99.9f, true, 6},   // 2 just below
                                           IncomeCase{4, 1.0f, 33.2f, true, 4},   // 0 below a third
                                           IncomeCase{4, 1.15f, 0, true, 4.6f},   // fractions stay
                                           IncomeCase{4, 1.0f, 150, true, 7},     // clamped to 100
                                           IncomeCase{4, 1.0f, std::numeric_limits<float>::quiet_NaN(), true, 4}),  // no bonus
                         [](const ::testing::TestParamInfo<IncomeCase>& info) {
                           const IncomeCase& c = info.param;
                           // googletest requires unique names. The first two cases differ only in
                           // whether the meter is open, so the suffix is what keeps them apart.
                           return "Income" + testing::NumberName(c.delta) + "Times" + testing::NumberName(c.multiplier) +
                                  "Popularity" + testing::NumberName(c.popularity) + (c.open ? "" : "MeterClosed");
                         });

// Casting a float outside the int range is undefined in C++, so large amounts have to be held at
// the int limits first. -3.7 becomes -3 and not -4, and not-a-number counts as 0.
TEST(WholeIncome, TruncatesTowardZeroWithinInt) {
  struct Case {
    float amount;
    int whole;
  };
  for (Case c : {Case{5.2f, 5}, Case{4.99f, 4}, Case{-3.7f, -3}, Case{3e9f, std::numeric_limits<int>::max()},
                 Case{std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
                 Case{-3e9f, std::numeric_limits<int>::min()}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
    EXPECT_EQ(WholeIncome(c.amount), c.whole) << c.amount;
}

struct FormatCase {
  double value;
  const char* text;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " shows \"" << c.text << "\""; }

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, IsCompact) { EXPECT_EQ(FormatCurrency(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, Format,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{950, "950"}, FormatCase{999, "999"},
                                           FormatCase{1000, "1K"}, FormatCase{1500, "1.5K"}, FormatCase{1049, "1K"},
                                           FormatCase{2.5e6, "2.5M"}, FormatCase{12.34, "12.3"}, FormatCase{1e9, "1B"},
                                           FormatCase{1e18, "1Qi"},
                                           // Rounded down, never up to a figure that is not there.
                                           FormatCase{59.6, "59.6"}, FormatCase{59.96, "59.9"},
                                           FormatCase{999.99, "999.9"}, FormatCase{1999, "1.9K"},
                                           FormatCase{2300, "2.3K"}, FormatCase{4100, "4.1K"},
                                           FormatCase{999999, "999.9K"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           return testing::NumberName(info.param.value) + "Shows" + testing::CaseName(info.param.text);
                         });

class Economy : public testing::EngineTest {
 protected:
  // The extra fields are pasted straight after currencyText, so they have to begin with a comma.
  // The returned reference belongs to the loaded scene and must not be used after an engine reset.
  EconomyManager& LoadEconomy(const std::string& fields = "") {
    Load(R"({"objects":[{"name":"HUD","children":[{"name":"Balance","components":[{"type":"Text"}]}]},
      {"name":"Managers","components":[{"type":"EconomyManager","currencyText":"HUD/Balance")" + fields + R"(}]}]})");
    Step();
    return *EconomyManager::Instance();
  }
};

// The starting balance is written to the save at once, before any change. Reading it with a
// default of -1 tells a stored 0 from a missing key.
TEST_F(Economy, FirstRunStartsAtZeroOrTheScenesMoney) {
  EXPECT_FLOAT_EQ(LoadEconomy().Currency(), 0);
  EXPECT_EQ(Obj("HUD/Balance").GetComponent<Text>()->text, "0") << "the HUD shows the first balance";
  EXPECT_TRUE(PlayerPrefs::HasKey("Currency"));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency", -1), 0);

  Engine::Instance().Reset();
  // Dropping the preferences makes this a first run again; otherwise the 0 saved above would win
  // over the scene's 250.
  PlayerPrefs::Detach();
  EXPECT_FLOAT_EQ(LoadEconomy(R"(,"currency":250,"moneyControl":true)").Currency(), 250);
  PlayerPrefs::SetFloat("Currency", 75);
  // Only the engine is reset this time, so the saved 75 survives and beats the scene's 250.
  Engine::Instance().Reset();
  EXPECT_FLOAT_EQ(LoadEconomy(R"(,"currency":250,"moneyControl":true)").Currency(), 75) << "the save wins";
}

// A credit of 0 counts as spending, so AddingMoney stays silent for it. On this path the change is
// announced before the amount spent. No check against the balance is made: 10 - 30 leaves -20.
TEST_F(Economy, SpendingAndZeroTakeTheSpendPathWithoutBonuses) {
  EconomyManager& economy = LoadEconomy();
  std::vector<std::string> events;
  economy.AddingMoney.Add([&](int v) { events.push_back("adding " + std::to_string(v)); });
  economy.SpendMoney.Add([&](int v) { events.push_back("spend " + std::to_string(v)); });
  economy.OnChangeCurrency.Add([&] { events.push_back("changed"); });
  economy.SetCurrency(10);
  // Drops the event raised by setting the balance to 10, so the list holds only what the two calls
  // below cause.
  events.clear();
  economy.AddCurrency(0);
  economy.AddCurrency(-30);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "spend 0", "changed", "spend -30"}));
  EXPECT_FLOAT_EQ(economy.Currency(), -20) << "a debit past the balance goes negative";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), -20);
}

// Popularity 50 adds a bonus of 1, so a credit of 4 is announced as 5. Listeners run while the
// balance is still 0, so one that needs the new balance has to wait for the change event.
TEST_F(Economy, IncomeRaisesAddingMoneyTruncatedBeforeTheBalanceChanges) {
  EconomyManager& economy = LoadEconomy();
  // This scene has no popularity component. The bonus is worked out from these two saved values at
  // the moment of the credit, so setting them after loading is enough.
  PlayerPrefs::SetInt("PopularityOpen", 1);
  PlayerPrefs::SetFloat("Popularity", 50);
  // Starts at -1 so that a 0 afterwards proves the listener ran.
  float balanceSeen = -1;
  int added = 0;
  economy.AddingMoney.Add([&](int v) {
    added = v;
    balanceSeen = economy.Currency();
  });
  economy.AddCurrency(4);
  EXPECT_EQ(added, 5);
  EXPECT_FLOAT_EQ(balanceSeen, 0);
  EXPECT_FLOAT_EQ(economy.Currency(), 5);
}

// Infinities, not-a-number and negative balances start at 0, and the repaired value is saved. Size
// alone is no damage: 1e38 is finite and is kept.
TEST_F(Economy, ADamagedSavedBalanceStartsAtNoneWithOneLineNamingTheKey) {
  struct Case {
    const char* what;
    float saved, balance;
    bool reported;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{"NaN", std::numeric_limits<float>::quiet_NaN(), 0, true}, Case{"infinite", inf, 0, true},
                        Case{"minus infinite", -inf, 0, true}, Case{"negative", -50, 0, true},
                        Case{"a fortune is still money", 1e38f, 1e38f, false}, Case{"fractions", 12.5f, 12.5f, false}}) {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    // The log is emptied for each case, because the count below has to find exactly one line, or
    // none for a sound balance.
    Log::Clear();
    PlayerPrefs::SetFloat("Currency", c.saved);
    EXPECT_FLOAT_EQ(LoadEconomy().Currency(), c.balance) << c.what;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), c.balance) << c.what << ": saved sane";
    EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                            [](const LogLine& l) { return l.text.find("Currency") != std::string::npos; }),
              c.reported ? 1 : 0)
        << c.what;
  }
}

// A refused write leaves the balance, the save and the listeners alone and logs one line. Had
// not-a-number got in, each later sum would also be not-a-number and the balance could not
// recover.
TEST_F(Economy, ABalanceThatIsNoNumberIsRefused) {
  EconomyManager& economy = LoadEconomy();
  economy.SetCurrency(40);
  int changes = 0;
  economy.OnChangeCurrency.Add([&] { ++changes; });
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
    economy.SetCurrency(bad);
  // The largest finite float is still a valid balance, so this is the one write that goes through.
  economy.SetCurrency(std::numeric_limits<float>::max());
  // Doubling the largest float overflows to infinity, so it is refused as well. With the three bad
  // values above, that makes the four log lines counted below.
  economy.SetCurrency(economy.Currency() * 2);  // income past every float
  EXPECT_FLOAT_EQ(economy.Currency(), std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), std::numeric_limits<float>::max());
  EXPECT_EQ(changes, 1) << "only the finite write changed the balance";
  EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [](const LogLine& l) { return l.text.find("Currency:") == 0; }),
            4);
}

// The label rounds down: a price it says the player can pay is one CanIBuy lets the player pay.
TEST_F(Economy, TheLabelNeverShowsMoreThanCanIBuyAllows) {
  EconomyManager& economy = LoadEconomy();
  struct Case {
    float balance;
    const char* shown;
  };
  for (Case c : {Case{99.6f, "99"}, Case{59.6f, "59"}, Case{60, "60"}, Case{0.4f, "0"}, Case{1234.99f, "1234"}}) {
    economy.SetCurrency(c.balance);
    const std::string shown = Obj("HUD/Balance").GetComponent<Text>()->text;
    EXPECT_EQ(shown, c.shown) << c.balance;
    EXPECT_TRUE(economy.CanIBuy(std::stoi(shown))) << c.balance;
    EXPECT_FALSE(economy.CanIBuy(std::stoi(shown) + 1)) << c.balance;
  }
}

// This scene has no profit multiplier and popularity is not open, so the income path adds exactly
// 100 for each tap, and three taps make 300.
TEST_F(Economy, UpArrowAddsAHundredThroughTheIncomePath) {
  EconomyManager& economy = LoadEconomy();
  for (int i = 0; i < 3; ++i) {
    Input::TapKey(Key::UpArrow);
    Step(2);
  }
  EXPECT_FLOAT_EQ(economy.Currency(), 300);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), 300);
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

struct BooksCase {
  const char* name;
  float balance;
  MoneyBooks books;
  bool agree;
};
// googletest finds this by argument type and prints the name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const BooksCase& c, std::ostream* os) { *os << c.name; }

class Books : public ::testing::TestWithParam<BooksCase> {};

TEST_P(Books, AgreeWithTheBalancesWholeUnitsExactly) {
  const BooksCase& c = GetParam();
  EXPECT_EQ(BooksAgree(c.balance, c.books), c.agree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Books,
    ::testing::Values(BooksCase{"exact", 39, {75, 4, 40}, true},
                      BooksCase{"a fraction of a unit over", 39.4f, {75, 4, 40}, true},
                      BooksCase{"one unit off", 38.9f, {75, 4, 40}, false},
                      BooksCase{"one note missing", 35, {75, 4, 40}, false},
                      BooksCase{"one note credited twice", 43, {75, 4, 40}, false},
                      BooksCase{"large sums, still to the unit", 2e6f + 1.5f, {0, 3000001, 1000000}, true},
                      BooksCase{"large sums one unit off", 2e6f + 1.5f, {0, 3000000, 1000000}, false},
                      BooksCase{"past a float's whole numbers", 3e9f, {0, 5'000'000'000, 2'000'000'000}, true},
                      BooksCase{"nothing booked", 250, {250, 0, 0}, true}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

// Hours of income at a profit multiplier that leaves fractions, and spending between: float books
// drifted past half a unit at about 87 thousand of turnover; whole-unit books stay exact, and
// read back the same from the save however large they grow.
TEST_F(Economy, BooksStayExactThroughMillionsOfTurnover) {
  EconomyManager& economy = LoadEconomy();
  const float notes[] = {4.6f, 5.2f, 5.8f, 6.6f};  // a note of 4 at multipliers 1.15 .. 1.65
  for (int note = 0; note < 400000; ++note) {
    economy.SetCurrency(economy.Currency() + notes[note % 4]);  // what a credit does
    if (note % 9 == 8) economy.AddCurrency(-static_cast<int>(economy.Currency() / 3));
    if (note % 13 == 12) economy.PayIntoZone(std::floor(economy.Currency()), 17);
  }
  const MoneyBooks books = ReadMoneyBooks();
  EXPECT_GT(books.earned, 2'000'000);
  EXPECT_TRUE(BooksAgree(economy.Currency(), books))
      << economy.Currency() << " vs " << books.opening << " + " << books.earned << " - " << books.spent;
}

// Books saved as floats by an older game go on in whole units: kept when they agreed as floats
// did, started again from the balance (with one line) when they did not.
TEST_F(Economy, BooksSavedAsFloatsGoOnInWholeUnits) {
  struct Case {
    const char* what;
    float balance, opening, earned, spent;
    MoneyBooks whole;
    bool told;
  };
  for (const Case& c : {Case{"agreeing", 1039.5f, 75, 1004.6f, 40.2f, {74, 1005, 40}, false},
                        Case{"drifted as floats do", 90000.5f, 0, 150000.9f, 60000.0f, {-1, 150001, 60000}, false},
                        Case{"a balance edited behind their back", 5000, 75, 4, 40, {5036, 4, 40}, true}}) {
    SCOPED_TRACE(c.what);
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    Log::Clear();
    PlayerPrefs::SetFloat("Currency", c.balance);
    PlayerPrefs::SetFloat("MoneyOpening", c.opening);
    PlayerPrefs::SetFloat("MoneyEarned", c.earned);
    PlayerPrefs::SetFloat("MoneySpent", c.spent);
    EXPECT_FLOAT_EQ(LoadEconomy().Currency(), c.balance);
    MoneyBooks books = ReadMoneyBooks();
    EXPECT_EQ(books.opening, c.whole.opening);
    EXPECT_EQ(books.earned, c.whole.earned);
    EXPECT_EQ(books.spent, c.whole.spent);
    EXPECT_FALSE(MoneyBooksAreFloats());
    EXPECT_EQ(Log::Contains("the books start again"), c.told);
  }
}

// A save without books opens them at its balance of 75. The 10 paid into a zone counts as spending
// and is also kept in a total of its own: 30 + 10 = 40 spent, and 75 + 4 - 40 = 39.
TEST_F(Economy, BooksFollowEveryChangeAndOpenFromAnOlderSavesBalance) {
  PlayerPrefs::SetFloat("Currency", 75);  // a save from before the books
  EconomyManager& economy = LoadEconomy();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoneyOpening"), 75);
  economy.AddCurrency(4);
  economy.AddCurrency(-30);
  economy.PayIntoZone(49, 10);
  EXPECT_FLOAT_EQ(economy.Currency(), 39);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoneyEarned"), 4);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoneySpent"), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("MoneyPaidIntoZones"), 10);

  // The preferences stay attached, so the next load checks the stored books against the stored
  // balance. They agree at 39, so nothing is rewritten or logged.
  Engine::Instance().Reset();
  Log::Clear();
  LoadEconomy();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoneyOpening"), 75) << "books that agree are kept";
  EXPECT_FALSE(Log::Contains("MoneyOpening"));

  // A balance changed behind the books' back (an edited save): they start again from it.
  PlayerPrefs::SetFloat("Currency", 1000);
  Engine::Instance().Reset();
  LoadEconomy();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoneyOpening"), 1036);
  EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [](const LogLine& l) { return l.text.find("MoneyOpening") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace grocer
