// What a leaving customer hands back to the shelves.
#include "customers/reservations.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

TEST(Reservations, VisitsThatDidNotTakeExactlyTheirCountGiveItAllBack) {
  struct Case {
    const char* what;
    std::vector<int> reserved, taken;
    std::vector<size_t> back;
  };
  for (const Case& c : {Case{"all done", {3, 2}, {3, 2}, {}},
                        Case{"left during the second visit", {3, 2}, {3}, {1}},
                        Case{"a station visit records 0 taken", {1, 4}, {0, 4}, {0}},
                        Case{"never reached a shelf", {4}, {}, {0}},
                        Case{"no visits", {}, {}, {}}})
    EXPECT_EQ(VisitsToGiveBack(c.reserved, c.taken), c.back) << c.what;
}

}  // namespace
}  // namespace grocer
