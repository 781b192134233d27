// The mini-games played headless from the store, as a player would: walk onto the ring that opens
// one, tap and drag through it with the pointer to its end, and find the store running again with
// the player free to walk.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <sstream>

#include "support/app_runner.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

const json* Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

glm::vec3 PlayerPosition(const json& state) {
  const json& p = (*Object(state, "Player"))["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// Walks onto a mini-game's ring, plays `moves`, then checks that the stick walks the player again.
std::string Script(const std::string& spot, const std::string& moves) {
  std::ostringstream s;
  s << "wait 5.2\nwalkto " << spot << "\nwait 3.5\ndump\n" << moves << "wait 2\ndump\njoystick 0 1\nwait 1\nrelease\ndump\n";
  return s.str();
}

void ExpectTheStoreRunsAgain(const std::vector<json>& d, const std::string& minigame) {
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["timeScale"], 0) << "the store is frozen while the mini-game runs";
  EXPECT_TRUE((*Object(d[0], minigame))["minigame"]["running"].get<bool>());
  EXPECT_EQ(d[1]["timeScale"], 1);
  EXPECT_FALSE((*Object(d[1], minigame))["active"].get<bool>()) << "the mini-game hides after its end";
  EXPECT_GT(d[2]["time"].get<double>(), d[1]["time"].get<double>() + 0.9) << "game time runs";
  EXPECT_GT(glm::length(PlayerPosition(d[2]) - PlayerPosition(d[1])), 1.0f) << "the player walks again";
}

// Screen places of the five spirals at the headless 540x960 (0..1, top-left origin).
const float kSpiral[5][2] = {{0.226f, 0.601f}, {0.5f, 0.601f}, {0.774f, 0.601f}, {0.372f, 0.314f}, {0.628f, 0.314f}};

TEST(MinigamesPlayed, TheSortPuzzleIsSortedByTapsAndTheStoreResumes) {
  // A shortest solution of the shipped start position (the solver's).
  const int moves[][2] = {{0, 4}, {1, 0}, {3, 1}, {2, 3}, {2, 1}, {2, 4}, {1, 2}, {3, 1}, {3, 4}, {0, 3}, {0, 1}};
  std::ostringstream taps;
  for (const auto& m : moves)
    taps << "tap " << kSpiral[m[0]][0] << ' ' << kSpiral[m[0]][1] << "\nwait 0.5\ntap " << kSpiral[m[1]][0] << ' '
         << kSpiral[m[1]][1] << "\nwait 1.1\n";
  TempDir save("sort-played");
  std::string script = save.File("sort.txt", Script("Store/Stage0/MinigameSpots/SortSpot", taps.str()));
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ExpectTheStoreRunsAgain(d, "SortPuzzle/Sort");
  EXPECT_EQ((*Object(d[1], "SortPuzzle/Sort"))["sort"]["finished"], 4);
  for (const char* spiral : {"DownShelf/Spiral1", "DownShelf/Spiral2", "UpShelf/Spiral3", "UpShelf/Spiral4"})
    EXPECT_TRUE((*Object(d[1], std::string("SortPuzzle/Sort/") + spiral))["spiral"]["sorted"].get<bool>()) << spiral;
}

}  // namespace
}  // namespace grocer
