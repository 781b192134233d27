// Contacts are reported in the order of their collider ids: the radix sort must give exactly the
// order of a plain comparison sort, for few and many contacts, small ids (the usual counters),
// ids that differ only in high bytes, and ids that use all 64 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/contact_sort.h"

namespace grocer {
namespace {

struct IdPair {
  uint64_t idA, idB;
  int payload;  // travels with its pair
  bool operator==(const IdPair& o) const { return idA == o.idA && idB == o.idB && payload == o.payload; }
};

struct SortCase {
  std::string name;
  size_t count;
  uint64_t idMask;  // random ids are cut to these bits
  uint64_t idBase;  // and added to this
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SortCase> kCases = {
    {"None", 0, 0xFFFF, 1},
    {"One", 1, 0xFFFF, 1},
    {"FewSmallIds", 40, 0xFFF, 1},
    {"ManySmallIds", 600, 0xFFF, 1},
    {"JustBelowTheRadixSort", 255, 0xFFF, 1},
    {"JustAtTheRadixSort", 256, 0xFFF, 1},
    {"ManyIdsOverTwoBytes", 2000, 0xFFFFF, 1000},
    {"OnlyHighBytesDiffer", 500, 0xFF00000000000000ull, 7},
    {"AllSixtyFourBits", 800, ~0ull, 0},
    {"ManySharingOneSide", 300, 0x3, 5},
};

class ContactSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(ContactSort, GivesTheComparisonSortsOrder) {
  const SortCase& c = GetParam();
  std::mt19937_64 rng(5);
  std::set<std::pair<uint64_t, uint64_t>> seen;
  std::vector<IdPair> pairs;
  while (pairs.size() < c.count) {
    uint64_t a = c.idBase + (rng() & c.idMask), b = c.idBase + (rng() & c.idMask);
    if (c.name == "ManySharingOneSide") b = c.idBase + rng() % 100000;
    if (!seen.insert({a, b}).second) continue;  // contacts are distinct pairs
    pairs.push_back({a, b, static_cast<int>(pairs.size())});
  }
  std::vector<IdPair> expected = pairs;
  std::sort(expected.begin(), expected.end(),
            [](const IdPair& x, const IdPair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
  std::vector<IdPair> scratch;
  SortByIdPair(pairs, scratch);
  EXPECT_EQ(pairs, expected);
  SortByIdPair(pairs, scratch);  // sorted already, and with the buffers swapped about
  EXPECT_EQ(pairs, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactSort, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

}  // namespace
}  // namespace grocer
