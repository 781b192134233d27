// The broad phase must report exactly the overlapping pairs that include a trigger, frame after
// frame: when things barely moved (its order kept), when the list was reshuffled or resized
// (colliders joined and left, so last frame's order means nothing); with broken bounds it may
// report more, but never loses a real pair.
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
      if ((items[i].trigger || items[j].trigger) && items[i].bounds.Overlaps(items[j].bounds))
        out.emplace_back(std::min(items[i].id, items[j].id), std::max(items[i].id, items[j].id));
  std::sort(out.begin(), out.end());
  return out;
}

enum class Change { SmallMoves, Reshuffled, Resized, BrokenBounds };

struct BroadCase {
  const char* name;
  Change change;
  int items;
};
void PrintTo(const BroadCase& c, std::ostream* os) { *os << c.name; }

class BroadPhasePairs : public ::testing::TestWithParam<BroadCase> {};

TEST_P(BroadPhasePairs, MatchEveryPairFrameAfterFrame) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spot(-10, 10), size(0.1f, 2), nudge(-0.2f, 0.2f);
  auto make = [&](uint32_t id) {
    glm::vec3 p(spot(rng), spot(rng) * 0.1f, spot(rng));
    glm::vec3 half(size(rng), size(rng), size(rng));
    return BroadPhase::Item{{p - half, p + half}, id % 5 == 0, id};
  };
  std::vector<BroadPhase::Item> items;
  uint32_t nextId = 0;
  for (int i = 0; i < GetParam().items; ++i) items.push_back(make(nextId++));

  BroadPhase phase;
  std::vector<BroadPhase::Candidate> found;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    phase.Find(items, found);
    const Pairs got = Normalized(found, items), expected = EveryPair(items);
    if (GetParam().change == Change::BrokenBounds)  // may add candidates, never lose a pair
      ASSERT_TRUE(std::includes(got.begin(), got.end(), expected.begin(), expected.end()));
    else
      ASSERT_EQ(got, expected);
    for (auto& item : items) {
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
    }
  }
}

const BroadCase kBroadCases[] = {
    {"small moves keep the order", Change::SmallMoves, 300},
    {"list reshuffled each frame", Change::Reshuffled, 300},
    {"colliders join and leave", Change::Resized, 200},
    {"bounds turn not a number", Change::BrokenBounds, 100},
};
INSTANTIATE_TEST_SUITE_P(Frames, BroadPhasePairs, ::testing::ValuesIn(kBroadCases),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
