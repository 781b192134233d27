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

INSTANTIATE_TEST_SUITE_P(Seeds, CustomerSoak, ::testing::Values(1u, 4u, 9u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace grocer
