// The first store played for minutes from several seeds with the shopkeeper at the till: no
// customer freezes in place without its patience running, the worked queue keeps selling, and no
// shelf offers products it does not hold. Longer runs: bench/customer_soak_bench.cpp.
#include <gtest/gtest.h>

#include "support/customer_soak.h"

namespace grocer {
namespace {

class CustomerSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(CustomerSoak, CustomersKeepMovingOrWaitingAndTheWorkedTillKeepsSelling) {
  testing::SoakOptions options;
  options.seed = GetParam();
  options.seconds = 180;
  testing::SoakReport r = testing::RunCustomerSoak(options);
  EXPECT_GT(r.entered, 5);
  EXPECT_GT(r.left, 3) << "customers leave the store";
  EXPECT_GT(r.sales, 3);
  for (const std::string& f : r.frozen) ADD_FAILURE() << f;
  for (const std::string& g : r.saleGaps) ADD_FAILURE() << g;
  for (const std::string& p : r.phantoms) ADD_FAILURE() << p;
}

// The second till of the first store is bought, nobody works it, and the shopkeeper stays at the
// first: the customers queue where they are served, so next to nothing leaves the store unpaid.
TEST_P(CustomerSoak, WithASecondTillNobodyWorksTheCustomersPayAtTheShopkeepersTill) {
  testing::SoakOptions options;
  options.seed = GetParam();
  options.seconds = 180;
  options.secondTill = true;
  testing::SoakReport r = testing::RunCustomerSoak(options);
  EXPECT_GT(r.itemsPaid, 20);
  EXPECT_LE(r.itemsWalkedOut * 10, r.itemsPaid) << r.itemsWalkedOut << " items left unpaid, " << r.itemsPaid << " paid";
  for (const std::string& g : r.saleGaps) ADD_FAILURE() << g;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CustomerSoak, ::testing::Values(1u, 4u, 9u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace grocer
