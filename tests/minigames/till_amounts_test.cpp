// The till's arithmetic: change counted from bills and coins (exact, over, taken back) and the
// amount typed on the card terminal's keypad.
#include "minigames/till_amounts.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

// A piece is a bill (+value), a coin (+100 + value) or a return: -1 the last bill, -2 the last coin.
struct ChangeCase {
  const char* what;
  int due;
  std::vector<int> steps;
  // The total on the counter after the last step, which may be over or under the amount due.
  int counted;
  bool exact;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class ChangeCounting : public ::testing::TestWithParam<ChangeCase> {};

// Turns the coded steps into calls on one ChangeCount, in order, then compares the total and
// whether it matches the amount due.
TEST_P(ChangeCounting, CountsThePiecesOnTheCounterAndIsDoneOnlyWhenExact) {
  const ChangeCase& c = GetParam();
  ChangeCount count;
  for (int step : c.steps) {
    // The two return codes are tested before the values, because otherwise they would reach
    // AddBill as negative bills. The coin test is strictly above 100, so 102 is a coin of 2 and a
    // step of 100 would be a bill.
    if (step == -1) count.ReturnBill();
    else if (step == -2) count.ReturnCoin();
    else if (step > 100) count.AddCoin(step - 100);
    else count.AddBill(step);
  }
  EXPECT_EQ(count.Counted(), c.counted);
  EXPECT_EQ(ChangeIsExact(count.Counted(), c.due), c.exact);
}

// Returns undo the latest piece of their own sort: 10 + 10 - 10 + 5 gives 15, and 5 + 2 + 1 - 1
// gives 7. With nothing out, both returns are ignored and 2 + 1 still gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCounting,
    ::testing::Values(ChangeCase{"ten and five make fifteen", 15, {10, 5}, 15, true},
                      ChangeCase{"two tens are over and not done", 15, {10, 10}, 20, false},
                      ChangeCase{"a ten back and a five make it exact", 15, {10, 10, -1, 5}, 15, true},
                      ChangeCase{"coins count with bills", 8, {5, 102, 101}, 8, true},
                      ChangeCase{"a coin back takes the last coin", 8, {5, 102, 101, -2}, 7, false},
                      ChangeCase{"returning with nothing out does nothing", 3, {-1, -2, 102, 101}, 3, true},
                      ChangeCase{"nothing counted is not done", 4, {}, 0, false}),
    testing::NameFromWhat());

// One key press: the display before it, the key, and the display expected after it.
struct KeypadCase {
  const char* what;
  std::string display;
  int digit;  ///< -1: the correction key
  std::string after;
};
void PrintTo(const KeypadCase& c, std::ostream* os) { *os << c.what; }

class Keypad : public ::testing::TestWithParam<KeypadCase> {};

TEST_P(Keypad, TypesAtMostSevenDigitsWithoutALeadingZero) {
  const KeypadCase& c = GetParam();
  // A negative digit selects the correction key; other values are typed as digits.
  EXPECT_EQ(c.digit < 0 ? RemoveLastDigit(c.display) : TypeDigit(c.display, c.digit), c.after);
}

// The display keeps between one and seven digits. Correcting "5" gives "0" rather than an empty
// text, and typing 1 on "0" gives "1" rather than "01".
INSTANTIATE_TEST_SUITE_P(Cases, Keypad,
                         ::testing::Values(KeypadCase{"a digit replaces the zero", "0", 1, "1"},
                                           KeypadCase{"digits append", "12", 3, "123"},
                                           KeypadCase{"a zero after a digit stays", "12", 0, "120"},
                                           KeypadCase{"an eighth digit is ignored", "1234567", 8, "1234567"},
                                           KeypadCase{"correcting the only digit shows zero", "5", -1, "0"},
                                           KeypadCase{"correcting zero shows zero", "0", -1, "0"},
                                           KeypadCase{"correcting drops the last digit", "125", -1, "12"}),
                         testing::NameFromWhat());

TEST(Keypad, TheTypedAmountReadsAsAWholeNumber) {
  EXPECT_EQ(TypedAmount("120"), 120);
  EXPECT_EQ(TypedAmount("0"), 0);
  EXPECT_EQ(TypedAmount(""), 0);
  // The largest amount seven digits can show, which fits in a 32-bit int, so the limit on typing
  // also keeps this conversion in range.
  EXPECT_EQ(TypedAmount("9999999"), 9999999);
}

}  // namespace
}  // namespace grocer
