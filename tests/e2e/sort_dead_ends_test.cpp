// The sort puzzle of the real game, played headless by taps: some moves from the shipped start
// lead to positions that cannot be finished. Every position the player can reach is either one
// the puzzle can still be finished from, or one where it says so and its start-over button puts
// the props back as they began, so the store behind it is never left frozen.
#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "minigames/sort_control.h"
#include "minigames/sort_minigame.h"
#include "minigames/sort_rules.h"
#include "minigames/spiral.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using Position = std::vector<SpiralProps>;

class SortDeadEnds : public testing::EngineTest {
 protected:
  // The store in free play with the puzzle opened from its spot and settled on its close-up.
  void OpenPuzzle() {
    Engine::Instance().Reset();
    PlayerPrefs::SetInt("QuestLevel", 1000);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
    Obj("Store/Stage0/MinigameSpots/SortSpot").GetComponent<SortMinigame>()->ActiveFakeMiniGame();
    StepSeconds(1.2);
    puzzle_ = Obj("SortPuzzle/Sort").GetComponent<SortControl>();
    spirals_ = puzzle_->GetComponentsInChildren<Spiral>(true);
  }
  // A tap as soon as the puzzle takes one.
  void Tap(int spiral) {
    for (int i = 0; i < 600 && !puzzle_->AcceptsTaps(); ++i) Step();
    ASSERT_TRUE(puzzle_->AcceptsTaps());
    puzzle_->TapSpiral(*spirals_[static_cast<size_t>(spiral)]);
  }
  void Play(const std::vector<SortMove>& moves) {
    for (const SortMove& m : moves) {
      Tap(m.from);
      Tap(m.to);
    }
    for (int i = 0; i < 600 && puzzle_->InMinigame() && !puzzle_->AcceptsTaps(); ++i) Step();
  }
  Position Now() {
    Position p;
    for (Spiral* s : spirals_) p.push_back(s->Kinds());
    return p;
  }
  bool StartOverShown() { return Obj("SortPuzzle/Sort/UI/StartOver").activeInHierarchy(); }
  bool ClickStartOver() { return Obj("SortPuzzle/Sort/UI/StartOver/Button").GetComponent<Button>()->Click(); }

  SortControl* puzzle_ = nullptr;
  std::vector<Spiral*> spirals_;
};

TEST_F(SortDeadEnds, TheKnownTrapOffersAStartOverFromWhichThePuzzleIsFinished) {
  OpenPuzzle();
  const Position start = Now();
  EXPECT_FALSE(StartOverShown());
  Play({{2, 4}, {3, 2}, {3, 4}});
  EXPECT_EQ(DescribeSpirals(Now()),
            "[Cola Cola Juice Grape] [Juice Juice Chips Grape] [Chips Chips Cola Chips] [Cola Juice] [Grape Grape]");
  ASSERT_TRUE(StartOverShown()) << "the puzzle cannot be finished from here";
  ASSERT_TRUE(ClickStartOver());
  EXPECT_EQ(DescribeSpirals(Now()), DescribeSpirals(start));
  EXPECT_FALSE(StartOverShown());
  auto moves = SolveSort(start);
  ASSERT_TRUE(moves);
  Play(*moves);
  EXPECT_FALSE(puzzle_->InMinigame()) << "sorted after starting over";
  EXPECT_EQ(Time::timeScale, 1) << "the store runs again";

  // Opened again, the sorted puzzle is laid out afresh (sorted, it could never end).
  StepSeconds(1.5);
  Obj("Store/Stage0/MinigameSpots/SortSpot").GetComponent<SortMinigame>()->ActiveFakeMiniGame();
  StepSeconds(1.2);
  EXPECT_EQ(DescribeSpirals(Now()), DescribeSpirals(start));
  Play(*moves);
  EXPECT_FALSE(puzzle_->InMinigame()) << "and it ends again";
}

// Every position reachable from the shipped start, each reached by taps from a fresh store.
TEST_F(SortDeadEnds, EveryReachablePositionCanBeFinishedOrStartedOver) {
  OpenPuzzle();
  const Position start = Now();
  std::map<Position, std::vector<SortMove>> paths{{start, {}}};
  std::queue<Position> open;
  open.push(start);
  while (!open.empty()) {
    Position at = open.front();
    open.pop();
    if (SortedCount(at) >= kSortedToFinish) continue;
    for (int from = 0; from < static_cast<int>(at.size()); ++from)
      for (int to = 0; to < static_cast<int>(at.size()); ++to) {
        Position next = at;
        if (!ApplyMove(next, from, to) || paths.count(next)) continue;
        paths[next] = paths[at];
        paths[next].push_back({from, to});
        open.push(next);
      }
  }
  int deadEnds = 0;
  for (const auto& [position, path] : paths) {
    if (SortedCount(position) >= kSortedToFinish) continue;  // the puzzle has closed
    SCOPED_TRACE(DescribeSpirals(position));
    OpenPuzzle();
    Play(path);
    ASSERT_EQ(DescribeSpirals(Now()), DescribeSpirals(position));
    ASSERT_TRUE(puzzle_->InMinigame());
    if (SolveSort(position)) {
      EXPECT_FALSE(StartOverShown());
      continue;
    }
    ++deadEnds;
    ASSERT_TRUE(StartOverShown());
    ASSERT_TRUE(ClickStartOver());
    EXPECT_EQ(DescribeSpirals(Now()), DescribeSpirals(start));
    EXPECT_TRUE(puzzle_->AcceptsTaps()) << "taps count again at once";
  }
  EXPECT_EQ(paths.size(), 42u) << "the positions a player can reach";
  EXPECT_EQ(deadEnds, 11) << "the walk meets the dead ends it is about";
}

}  // namespace
}  // namespace grocer
