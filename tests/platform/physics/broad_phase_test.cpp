// The broad phase must report exactly the overlapping pairs that include a trigger, frame after
// frame: when things barely moved (its order kept), when the list was reshuffled or resized
// (colliders joined and left, so last frame's order means nothing); with broken bounds it may
// report more, but never loses a real pair. Told where each item stood in the last call, it takes
// the pairs of items that did not change from there: the answer, each pair's orientation
// included, must be the one it gives when not told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/broad_phase.h"
#include "support/case_names.h"

namespace grocer {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs Normalized(const std::vector<BroadPhase::Candidate>& found, const std::vector<BroadPhase::Item>& items) {
  Pairs out;
  for (const auto& c : found)
    out.emplace_back(std::min(items[c.first].id, items[c.second].id), std::max(items[c.first].id, items[c.second].id));
  std::sort(out.begin(), out.end());
  return out;
}

Pairs EveryPair(const std::vector<BroadPhase::Item>& items) {
  Pairs out;
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if ((items[i].trigger || items[j].trigger) && (items[i].hears || items[j].hears) &&
          items[i].bounds.Overlaps(items[j].bounds))
        out.emplace_back(std::min(items[i].id, items[j].id), std::max(items[i].id, items[j].id));
  std::sort(out.begin(), out.end());
  return out;
}

bool Sound(const Aabb& b) {
  for (int k = 0; k < 3; ++k)
    if (std::isnan(b.min[k]) || std::isnan(b.max[k])) return false;
  return true;
}

// Each pair of items with sound bounds as (id reported first, id reported second), sorted. Pairs
// with broken bounds may differ: the exact shape test turns them all down.
Pairs Oriented(const std::vector<BroadPhase::Candidate>& found, const std::vector<BroadPhase::Item>& items) {
  Pairs out;
  for (const auto& c : found)
    if (Sound(items[c.first].bounds) && Sound(items[c.second].bounds))
      out.emplace_back(items[c.first].id, items[c.second].id);
  std::sort(out.begin(), out.end());
  return out;
}

enum class Change { SmallMoves, Reshuffled, Resized, BrokenBounds, BrokenMaxima, TriggerFlips, HearingFlips };

struct BroadCase {
  const char* name;
  Change change;
  int items;
  int movingEvery = 1;  // one item in this many moves each frame, the rest stand still
  bool sharedEdges = false;  // many items begin at the same x (a tie the sort may break either way)
  int deafEvery = 0;         // one item in this many has nobody listening to it (0: all are heard)
};
void PrintTo(const BroadCase& c, std::ostream* os) { *os << c.name; }

class BroadPhasePairs : public ::testing::TestWithParam<BroadCase> {};

TEST_P(BroadPhasePairs, MatchEveryPairFrameAfterFrame) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spot(-10, 10), size(0.1f, 2), nudge(-0.2f, 0.2f);
  auto make = [&](uint32_t id) {
    glm::vec3 p(spot(rng), spot(rng) * 0.1f, spot(rng));
    glm::vec3 half(size(rng), size(rng), size(rng));
    if (GetParam().sharedEdges) {
      p.x = std::round(p.x);
      half.x = 1;
    }
    const bool deaf = GetParam().deafEvery > 0 && id % static_cast<uint32_t>(GetParam().deafEvery) != 0;
    return BroadPhase::Item{{p - half, p + half}, id % 5 == 0, id, BroadPhase::kNew, !deaf};
  };
  std::vector<BroadPhase::Item> items;
  uint32_t nextId = 0;
  for (int i = 0; i < GetParam().items; ++i) items.push_back(make(nextId++));

  BroadPhase phase, blind;  // `blind` is never told where items stood
  std::vector<BroadPhase::Candidate> found, blindFound;
  std::vector<uint32_t> lastPlace;  // by id: place in the last call's items
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    lastPlace.resize(nextId, BroadPhase::kNew);
    std::vector<BroadPhase::Item> untold = items;
    for (auto& item : items) item.previous = lastPlace[item.id];
    for (auto& item : untold) item.previous = BroadPhase::kNew;
    phase.Find(items, found);
    blind.Find(untold, blindFound);
    std::fill(lastPlace.begin(), lastPlace.end(), BroadPhase::kNew);
    for (uint32_t i = 0; i < items.size(); ++i) lastPlace[items[i].id] = i;
    const Pairs got = Normalized(found, items), expected = EveryPair(items);
    // Broken bounds may add candidates, never lose a pair.
    if (GetParam().change == Change::BrokenBounds || GetParam().change == Change::BrokenMaxima)
      ASSERT_TRUE(std::includes(got.begin(), got.end(), expected.begin(), expected.end()));
    else
      ASSERT_EQ(got, expected);
    ASSERT_EQ(Oriented(found, items), Oriented(blindFound, untold));
    for (auto& item : items) {
      if (item.id % static_cast<uint32_t>(GetParam().movingEvery) != 0) continue;
      glm::vec3 d(nudge(rng), 0, nudge(rng));
      item.bounds = {item.bounds.min + d, item.bounds.max + d};
    }
    switch (GetParam().change) {
      case Change::SmallMoves: break;
      case Change::Reshuffled: std::shuffle(items.begin(), items.end(), rng); break;
      case Change::Resized:
        if (frame % 2) items.push_back(make(nextId++));
        else items.erase(items.begin() + static_cast<std::ptrdiff_t>(rng() % items.size()));
        break;
      case Change::BrokenBounds:
        items[rng() % items.size()].bounds.min.x = std::nanf("");
        break;
      case Change::BrokenMaxima:  // a broken end along x: the item never ends in the sweep
        items[rng() % items.size()].bounds.max.x = std::nanf("");
        break;
      case Change::TriggerFlips:
        for (int k = 0; k < 5; ++k) {
          auto& item = items[rng() % items.size()];
          item.trigger = !item.trigger;
        }
        break;
      case Change::HearingFlips:
        for (int k = 0; k < 5; ++k) {
          auto& item = items[rng() % items.size()];
          item.hears = !item.hears;
        }
        break;
    }
  }
}

const BroadCase kBroadCases[] = {
    {"small moves keep the order", Change::SmallMoves, 300},
    {"list reshuffled each frame", Change::Reshuffled, 300},
    {"colliders join and leave", Change::Resized, 200},
    {"bounds turn not a number", Change::BrokenBounds, 100},
    {"most stand still", Change::SmallMoves, 300, 7},
    {"most stand still in a reshuffled list", Change::Reshuffled, 300, 7},
    {"most stand still while others join and leave", Change::Resized, 200, 7},
    {"still items turn into triggers and back", Change::TriggerFlips, 200, 1000},
    {"most stand still, some bounds turn not a number", Change::BrokenBounds, 100, 7},
    {"a few move", Change::SmallMoves, 300, 100},
    {"a few move in a reshuffled list", Change::Reshuffled, 300, 100},
    {"a few move, some bounds turn not a number", Change::BrokenBounds, 100, 50},
    {"a few move, some ends along x turn not a number", Change::BrokenMaxima, 100, 50},
    {"most stand still, some ends along x turn not a number", Change::BrokenMaxima, 100, 7},
    {"still items begin at the same x while others join and leave", Change::Resized, 200, 1000, true},
    {"items begin at the same x, most stand still, others join and leave", Change::Resized, 200, 7, true},
    // Most items unheard, as stray baskets are: only pairs with a side that listens count.
    {"most unheard, all move", Change::SmallMoves, 300, 1, false, 4},
    {"most unheard, a few move", Change::SmallMoves, 300, 100, false, 4},
    {"most unheard, a few move in a reshuffled list", Change::Reshuffled, 300, 100, false, 4},
    {"most unheard, most stand still while others join and leave", Change::Resized, 200, 7, false, 4},
    {"still items gain and lose listeners", Change::HearingFlips, 200, 1000, false, 4},
    {"listeners come and go while most stand still", Change::HearingFlips, 300, 7, false, 3},
};
INSTANTIATE_TEST_SUITE_P(Frames, BroadPhasePairs, ::testing::ValuesIn(kBroadCases),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
