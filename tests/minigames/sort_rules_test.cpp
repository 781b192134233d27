// The sort puzzle's rules on plain spirals (front first): which second taps move a run and how
// much of it, and the solver that every start position of the game must pass.
#include "minigames/sort_rules.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/prop_letters.h"

namespace grocer {
namespace {

using namespace prop_letters;

// Checks the sorting rules and the solver on plain lists of props, without a scene or an engine.
// Each table row gives two spirals, whether a move from the first to the second happens, and what
// both hold afterwards. The remaining tests cover the helpers behind a move and then the solver,
// whose answer is replayed through the same ApplyMove that the table checks. Index 0 of a list is
// the front, where props leave and arrive.
struct MoveCase {
  const char* what;
  SpiralProps from, to;
  bool moves;
  SpiralProps fromAfter, toAfter;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class SortMoveRules : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SortMoveRules, ASecondTapMovesWhatFitsOrPutsTheRunDown) {
  const MoveCase& c = GetParam();
  std::vector<SpiralProps> spirals{c.from, c.to};
  // Where a row expects false, its after lists equal its before lists, so a refused move must
  // leave both spirals untouched.
  EXPECT_EQ(ApplyMove(spirals, 0, 1), c.moves);
  EXPECT_EQ(spirals[0], c.fromAfter);
  EXPECT_EQ(spirals[1], c.toAfter);
}

// A spiral holds four props, so three colas tapped onto three colas move 4 - 3 = 1 and leave two
// behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortMoveRules,
    ::testing::Values(
        MoveCase{"two colas onto a cola with two free places", {C, C, J}, {C, G}, true, {J}, {C, C, C, G}},
        MoveCase{"three colas onto three colas move one", {C, C, C}, {C, C, C}, true, {C, C}, {C, C, C, C}},
        MoveCase{"a run onto an empty spiral", {G, G, X}, {}, true, {X}, {G, G}},
        MoveCase{"onto a full spiral puts it down", {C}, {G, J, J, X}, false, {C}, {G, J, J, X}},
        MoveCase{"onto a sorted spiral puts it down", {C}, {C, C, C, C}, false, {C}, {C, C, C, C}},
        MoveCase{"onto a different kind puts it down", {C, C}, {J, C}, false, {C, C}, {J, C}},
        MoveCase{"from an empty spiral moves nothing", {}, {C}, false, {}, {C}},
        MoveCase{"a sorted spiral cannot be picked up", {J, J, J, J}, {}, false, {J, J, J, J}, {}}),
    testing::NameFromWhat());

TEST(SortRules, TappingTheSelectedSpiralAgainPutsItDown) {
  std::vector<SpiralProps> spirals{{C, J}};
  EXPECT_FALSE(ApplyMove(spirals, 0, 0));
  // Two different spirals can hold the same props, so the last argument, not the contents, says
  // that the same spiral was tapped twice.
  EXPECT_EQ(ResolveSecondTap({C, J}, {C, J}, true), SecondTap::PutDown);
}

TEST(SortRules, TheRunIsTheEqualPropsAtTheFront) {
  EXPECT_EQ(SamePropCount({}), 0);
  // The count stops at the juice, so the cola behind it does not belong to the run.
  EXPECT_EQ(SamePropCount({C, C, J, C}), 2);
  EXPECT_TRUE(IsSorted({G, G, G, G}));
  EXPECT_FALSE(IsSorted({G, G, G}));
}

TEST(SortSolver, FindsMovesThatSortFourSpiralsAndTheyReplay) {
  std::vector<SpiralProps> start{{C, J, G, X}, {J, G, X, C}, {G, X, C, J}, {X, C, J, G}, {}, {}};
  auto moves = SolveSort(start);
  ASSERT_TRUE(moves) << DescribeSpirals(start);
  std::vector<SpiralProps> played = start;
  // The moves are replayed on a copy of the start, and the assertion stops at the first one the
  // rules refuse.
  for (const SortMove& m : *moves) ASSERT_TRUE(ApplyMove(played, m.from, m.to));
  EXPECT_GE(SortedCount(played), kSortedToFinish) << DescribeSpirals(played);
}

TEST(SortSolver, ReportsAPositionThatCannotBeFinished) {
  // Four full spirals and no room to move: nothing can ever change.
  std::vector<SpiralProps> stuck{{C, J, G, X}, {J, G, X, C}, {G, X, C, J}, {X, C, J, G}};
  EXPECT_FALSE(SolveSort(stuck));
}

TEST(SortSolver, SortedSpiralsCountFromTheStart) {
  std::vector<SpiralProps> done{{C, C, C, C}, {J, J, J, J}, {G, G, G, G}, {X, X, X, X}, {}};
  auto moves = SolveSort(done);
  ASSERT_TRUE(moves);
  // An empty list means nothing is left to do, while a result without a value means the position
  // cannot be finished; callers must keep the two apart.
  EXPECT_TRUE(moves->empty());
}

}  // namespace
}  // namespace grocer
