// Three simulated minutes of the first store, checked every simulated half minute: saved values
// and positions stay finite numbers, the balance is never below zero, the roster stays bounded.
// The hours-long run: bench/save_soak_bench.cpp.
#include <gtest/gtest.h>

#include "support/save_soak.h"

namespace grocer {
namespace {

TEST(SaveSoak, ShortPlayKeepsTheSaveFiniteAndTheBalanceAndRosterInBounds) {
  testing::SaveSoakOptions options;
  options.seconds = 180;
  options.checkEvery = 30;
  testing::SaveSoakReport r = testing::RunSaveSoak(options);
  EXPECT_EQ(r.checks, 6);
  EXPECT_GT(r.mostCustomers, 0) << "the store was busy";
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace grocer
