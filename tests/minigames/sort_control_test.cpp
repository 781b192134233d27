// The sort puzzle played through its components: lifting and moving runs with their animations,
// putting a run down on a full or a different spiral, ignoring a sorted first spiral, the end on
// the fourth sorted spiral, and the error for a start that cannot be finished.
#include "minigames/sort_control.h"

#include <gtest/gtest.h>

#include <sstream>

#include "minigames/sorting_prop.h"
#include "support/prop_letters.h"
#include "minigames/spiral.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A puzzle of the given spirals (front first), with a camera, as the scene file builds it.
std::string PuzzleJson(const std::vector<SpiralProps>& spirals) {
  std::ostringstream s;
  s << R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 0}]},
    {"name": "PlayerCam", "components": [{"type": "VirtualCamera"}]},
    {"name": "Sort", "components": [{"type": "SortControl", "MinigameName": "Sort", "miniGameCamera": "Sort/Cam"}],
     "children": [{"name": "Cam", "active": false, "components": [{"type": "VirtualCamera", "priority": 50}]})";
  for (size_t k = 0; k < spirals.size(); ++k) {
    std::string path = "Sort/S" + std::to_string(k);
    s << R"(, {"name": "S)" << k << R"(", "position": [)" << k << R"(, 0, 0],
       "components": [{"type": "Spiral", "_propParent": ")" << path << R"(/Props", "_moveTransform": ")" << path
      << R"(/Props/Land"}], "children": [{"name": "Props", "children": [{"name": "Land", "position": [0, -0.13, -0.25]})";
    for (size_t i = 0; i < spirals[k].size(); ++i)
      s << R"(, {"name": "P)" << i << R"(", "position": [0, -0.13, )" << 0.25 * i << R"(], "components": [{"type": ")"
        << EnumName(spirals[k][i]) << R"("}]})";
    s << "]}]}";
  }
  s << "]}]}";
  return s.str();
}

using namespace prop_letters;

class SortPuzzle : public testing::EngineTest {
 protected:
  void Open(const std::vector<SpiralProps>& spirals) {
    Load(PuzzleJson(spirals));
    puzzle().EnterMinigame(0);
    Step();
    StepSeconds(1.1);  // the store freezes; taps count from now
  }
  SortControl& puzzle() { return *Obj("Sort").GetComponent<SortControl>(); }
  Spiral& spiral(int k) { return *Obj("Sort/S" + std::to_string(k)).GetComponent<Spiral>(); }
  // Taps A then B, waiting out the lift and the move on real time as a player would.
  void Move(int a, int b) {
    puzzle().TapSpiral(spiral(a));
    StepSeconds(0.6);
    puzzle().TapSpiral(spiral(b));
    StepSeconds(1.2);
  }
};

TEST_F(SortPuzzle, TwoColasMoveOntoAColaWithTwoFreePlaces) {
  Open({{C, C, J}, {C, G}});
  Move(0, 1);
  EXPECT_EQ(spiral(1).Kinds(), (SpiralProps{C, C, C, G}));
  EXPECT_EQ(spiral(0).Kinds(), (SpiralProps{J}));
  EXPECT_TRUE(puzzle().IsCanTouch);
}

TEST_F(SortPuzzle, OnlyWhatFitsMovesAndTheRestIsPutDown) {
  Open({{C, C, C}, {C, C, C}});
  Move(0, 1);
  EXPECT_EQ(spiral(1).Kinds(), (SpiralProps{C, C, C, C}));
  EXPECT_TRUE(spiral(1).IsAllSorted);
  EXPECT_EQ(spiral(0).Kinds(), (SpiralProps{C, C}));
  for (auto& prop : spiral(0)._sortingProps)
    EXPECT_NEAR(prop->transform().localPosition().y, SortingProp::kDownHeight, 1e-4f) << "put back down";
}

TEST_F(SortPuzzle, AFullOrDifferentSpiralOrTheSameOnePutsTheRunDown) {
  Open({{C, J}, {G, J, J, X}, {J}});
  for (int target : {1, 2, 0}) {
    SCOPED_TRACE(target);
    Move(0, target);
    EXPECT_EQ(spiral(0).Kinds(), (SpiralProps{C, J}));
    EXPECT_FALSE(puzzle()._currentSpiral) << "the selection is cleared";
    EXPECT_NEAR(spiral(0)._sortingProps[0]->transform().localPosition().y, SortingProp::kDownHeight, 1e-4f);
  }
}

TEST_F(SortPuzzle, AFirstTapOnASortedSpiralSelectsNothing) {
  Open({{G, G, G, G}, {C}});
  puzzle().TapSpiral(spiral(0));
  EXPECT_FALSE(puzzle()._currentSpiral);
  EXPECT_TRUE(puzzle().IsCanTouch);
}

TEST_F(SortPuzzle, TheFourthSortedSpiralEndsThePuzzleCountingOneSortedFromTheStart) {
  Open({{G, G, G, G}, {J, J, J, J}, {X, X, X, X}, {C, C}, {C, C}});
  EXPECT_EQ(puzzle()._finishCount, 3);
  EXPECT_TRUE(puzzle().InMinigame());
  Move(3, 4);
  EXPECT_EQ(puzzle()._finishCount, 4);
  EXPECT_FALSE(puzzle().InMinigame());
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(SortPuzzle, AStartThatCannotBeFinishedIsReportedWithThePuzzle) {
  Open({{C, J, G, X}, {J, G, X, C}, {G, X, C, J}, {X, C, J, G}});
  EXPECT_FALSE(puzzle().StartIsSolvable());
  EXPECT_TRUE(Log::Contains("Sort: the sort puzzle cannot be finished"));
}

}  // namespace
}  // namespace grocer
