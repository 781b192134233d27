// The customer's shelf choice: the best-stocked shelf of the wanted type whose zone is bought,
// the first in the store's list on a tie; one that would not serve now is passed over.
#include "customers/shelf_choice.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

// Hands ready-made offer lists straight to ChooseShelfForCustomer and compares the index it
// returns, so no store or scene is needed. An offer holds a rank and whether the shelf is on sale,
// and the result is a position in the list, or -1 when no offer qualifies. Each row of the table
// becomes one test.
struct ShelfChoiceCase {
  const char* name;
  std::vector<ShelfOffer> offers;
  int chosen;
};

class CustomerShelfChoice : public ::testing::TestWithParam<ShelfChoiceCase> {};

TEST_P(CustomerShelfChoice, PicksTheBestOnSaleShelf) {
  EXPECT_EQ(ChooseShelfForCustomer(GetParam().offers), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Customer, CustomerShelfChoice,
    ::testing::Values(ShelfChoiceCase{"none of the type", {}, -1},
                      ShelfChoiceCase{"only one, locked", {{5, false}}, -1},
                      ShelfChoiceCase{"only one, empty", {{0, true}}, 0},
                      ShelfChoiceCase{"best stocked wins", {{2, true}, {6, true}, {4, true}}, 1},
                      ShelfChoiceCase{"a tie keeps the first", {{3, true}, {6, true}, {6, true}}, 1},
                      ShelfChoiceCase{"a locked best is passed over", {{2, true}, {9, false}, {4, true}}, 2},
                      ShelfChoiceCase{"a tie after a locked one", {{6, false}, {6, true}, {6, true}}, 1},
                      ShelfChoiceCase{"all empty keeps the first", {{0, true}, {0, true}}, 0},
                      ShelfChoiceCase{"fractional ranks (distances)", {{2.5f, true}, {2.75f, true}}, 1},
                      ShelfChoiceCase{"a best stocked one that would not serve is passed over",
                                      {{8, true, false}, {6, true, true}},
                                      1},
                      ShelfChoiceCase{"none that would serve", {{8, true, false}}, -1}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
