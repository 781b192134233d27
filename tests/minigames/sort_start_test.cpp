// Every start position of the sort puzzle that the game ships can be finished: the solver runs
// over the spirals as the scene file sets them, and over the puzzle as the running game builds it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "minigames/sort_control.h"
#include "minigames/sort_rules.h"
#include "minigames/spiral.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using nlohmann::json;

const std::string kSortScene = std::string(GROCER_ASSETS_DIR) + "/scenes/game/minigames/sort.json";

// The props of each spiral in the file, front (smallest depth) first.
void CollectSpirals(const json& object, std::vector<SpiralProps>& spirals) {
  for (const json& c : object.value("components", json::array()))
    if (c["type"] == "Spiral") {
      std::vector<std::pair<double, PropKind>> props;
      for (const json& child : object["children"])
        if (child["name"] == "Props")
          for (const json& prop : child.value("children", json::array()))
            for (const json& pc : prop.value("components", json::array()))
              for (PropKind kind : {PropKind::Chips, PropKind::Cola, PropKind::Grape, PropKind::Juice})
                if (pc["type"] == EnumName(kind)) props.emplace_back(prop["position"][2].get<double>(), kind);
      std::sort(props.begin(), props.end(), [](auto& a, auto& b) { return a.first < b.first; });
      SpiralProps spiral;
      for (auto& [depth, kind] : props) spiral.push_back(kind);
      spirals.push_back(spiral);
    }
  for (const json& child : object.value("children", json::array())) CollectSpirals(child, spirals);
}

TEST(SortStart, TheShippedPuzzleCanBeFinished) {
  std::ifstream in(kSortScene);
  ASSERT_TRUE(in) << kSortScene;
  json scene = json::parse(in);
  std::vector<SpiralProps> spirals;
  for (const json& root : scene["objects"]) CollectSpirals(root, spirals);
  ASSERT_EQ(spirals.size(), 5u);
  int props = 0;
  for (const auto& s : spirals) props += static_cast<int>(s.size());
  EXPECT_EQ(props, 16) << "four props of each of the four kinds";
  auto moves = SolveSort(spirals);
  ASSERT_TRUE(moves) << DescribeSpirals(spirals);
  EXPECT_GT(moves->size(), 3u) << "a puzzle that is nearly solved is no puzzle";
}

class SortStartInGame : public testing::EngineTest {};

TEST_F(SortStartInGame, ThePuzzleAsBuiltFromItsFileIsSolvable) {
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  Obj("SortPuzzle").SetActive(true);
  Step();
  auto* puzzle = Obj("SortPuzzle/Sort").GetComponent<SortControl>();
  EXPECT_TRUE(puzzle->StartIsSolvable());
  EXPECT_FALSE(Log::Contains("cannot be finished"));
}

}  // namespace
}  // namespace grocer
