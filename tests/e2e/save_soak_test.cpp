// Three simulated minutes of the first store, checked every simulated half minute: saved values
// and positions stay finite numbers, the balance is never below zero and agrees with its books,
// the roster stays bounded, every crate, product and note is accounted for, and a restart
// halfway brings back everything that was in the store.
// The hours-long run: bench/save_soak_bench.cpp.
#include <gtest/gtest.h>

#include "support/save_soak.h"

namespace grocer {
namespace {

TEST(SaveSoak, ShortPlayKeepsTheSaveFiniteAndTheBalanceAndRosterInBounds) {
  testing::SaveSoakOptions options;
  options.seconds = 180;
  options.checkEvery = 30;
  options.restartHalfway = true;
  testing::SaveSoakReport r = testing::RunSaveSoak(options);
  EXPECT_EQ(r.checks, 6);
  EXPECT_EQ(r.restarts, 1);
  EXPECT_GT(r.mostCustomers, 0) << "the store was busy";
  EXPECT_GT(r.ledger.productsSold, 0) << "customers paid after the restart";
  EXPECT_GT(r.ledger.notesBanked + r.ledger.notesOnPiles, 0) << "their notes reached the pile";
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace grocer
