// Shopping demand: the weighted draw of a customer's list and the table growing with each newly
// sold product type.
#include "customers/target_info.h"

#include <gtest/gtest.h>

#include <set>

#include "customers/customer_produck_control.h"
#include "customers/wanted_product.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using ST = ShelveType;

// Checks how a shopping list is drawn from a table of weighted lines, and how that table moves to
// its next level when a new product type goes on sale. The draw tests build a table here, run
// SelectWeightedRandomRewards on it with a given r and compare the order of the types. The scene
// tests load three levels, grow them through IncreaseProduct and read them back through the
// CustomerProduckControl instance or a WantedProduct. This helper names types by position from an
// array of six, so it takes at most six ratios.
std::vector<TargetInfo> Weights(const std::vector<float>& ratios) {
  std::vector<TargetInfo> out;
  ST types[] = {ST::Vegetable, ST::Fruit, ST::Drink, ST::Fish, ST::Meat, ST::Frozen};
  int i = 0;
  for (float r : ratios) out.emplace_back(types[i++], 1, 2, 0, r);
  return out;
}

// Keeps the order of the list, because the cases check which line was drawn first as well as which
// lines were drawn.
std::vector<ST> TypesOf(const std::vector<TargetInfo>& list) {
  std::vector<ST> out;
  for (const auto& t : list) out.push_back(t.shelveType);
  return out;
}

// Stands in for the random count, so a case depends on r alone.
int MinOf(int min, int) { return min; }

struct DrawCase {
  const char* what;
  std::vector<float> ratios;
  // Scales the sum of the weights into a threshold. Four weights of 1 with r 0.6 give 2.4, which
  // the running sum 1, 2, 3 first reaches at the third line.
  double r;
  int count;
  std::vector<ST> expected;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.what; }

class WeightedDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDraw, PicksOnceByWeightThenTheEarliestUnpicked) {
  const DrawCase& c = GetParam();
  std::vector<TargetInfo> table = Weights(c.ratios);
  EXPECT_EQ(TypesOf(SelectWeightedRandomRewards(table, c.count, c.r, MinOf)), c.expected) << c.what;
}

// Only the first line of a list follows the weights, and the rest fill up in table order. With
// weights 0, 1, 1 and r 0.25 the threshold is 0.5, so Fruit comes first, and Vegetable follows in
// spite of its weight of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WeightedDraw,
    ::testing::Values(
        DrawCase{"even weights, r 0.6: third, then first, then second", {1, 1, 1, 1}, 0.6, 3,
                 {ST::Drink, ST::Vegetable, ST::Fruit}},
        DrawCase{"r 0 picks the first line", {1, 1, 1}, 0.0, 1, {ST::Vegetable}},
        DrawCase{"a heavy last line wins most draws", {1, 1, 8}, 0.5, 1, {ST::Drink}},
        DrawCase{"a first line of weight 0 is first only when the threshold is 0", {0, 1, 1}, 0.0, 2,
                 {ST::Vegetable, ST::Fruit}},
        DrawCase{"a first line of weight 0 is skipped by a positive threshold", {0, 1, 1}, 0.25, 2,
                 {ST::Fruit, ST::Vegetable}},
        DrawCase{"all weights 0 still give lines", {0, 0, 0}, 0.7, 2, {ST::Vegetable, ST::Fruit}},
        DrawCase{"asking for more than there are gives every line once", {1, 1}, 0.9, 4, {ST::Fruit, ST::Vegetable}},
        DrawCase{"an empty level gives an empty list", {}, 0.3, 1, {}}), grocer::testing::NameFromWhat());

// With two weights of 1, r 0.1 gives the threshold 0.2, so Vegetable is drawn first each time.
// That is why list[0] is known to be the line with bounds 2 and 5.
TEST(WeightedDraw, CountsComeFromMinToMaxMinusOneAndTheTableStaysUntouched) {
  std::vector<TargetInfo> table = {TargetInfo(ST::Vegetable, 2, 5, 0, 1), TargetInfo(ST::Fruit, 3, 3, 0, 1)};
  std::set<int> seen;
  Random::InitState(7);
  for (int i = 0; i < 400; ++i) {
    auto list = SelectWeightedRandomRewards(table, 2, 0.1, [](int a, int b) { return Random::Range(a, b); });
    ASSERT_EQ(list.size(), 2u);
    seen.insert(list[0].targetCount);
    EXPECT_EQ(list[1].targetCount, 3) << "min == max gives min";
  }
  // The upper bound is left out, so 2 and 5 give 2, 3 or 4. The 400 draws make it practically
  // certain that all three turn up.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // Counts are written to the returned list. A count left in the table would leak into the next
  // customer's draw.
  EXPECT_EQ(table[0].targetCount, 0);
  EXPECT_EQ(table[1].targetCount, 0);
}

TEST(WeightedDraw, ListsNeverRepeatALineAndNeverExceedFour) {
  Random::InitState(11);
  std::vector<TargetInfo> level = Weights({3, 1, 0, 2, 5, 1});
  for (int i = 0; i < 300; ++i) {
    // The range leaves out its upper end, so the six lines give inputs from 1 to 6, and
    // ShoppingListLength has to bring those down to a list of at most 4.
    int k = ShoppingListLength(Random::Range(1, static_cast<int>(level.size()) + 1));
    // The factor keeps r below 1 even when the random value is 1 itself.
    auto list = SelectWeightedRandomRewards(level, k, Random::Value() * 0.999, MinOf);
    std::vector<ST> types = TypesOf(list);
    EXPECT_GE(list.size(), 1u);
    EXPECT_LE(list.size(), 4u);
    EXPECT_EQ(std::set<ST>(types.begin(), types.end()).size(), types.size());
  }
}

// The demand table inside the scene, as the shelf zones grow it.
class DemandTable : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Level n holds n + 1 lines. The lines after the first carry a ratio but no type, since their
    // type comes from the order in which products go on sale.
    Load(R"({"objects":[{"name":"Customers","components":[{"type":"CustomerProduckControl","targetProducts":[
      {"targetInfos":[{"shelveType":"Vegetable","ratio":3,"minCount":1,"maxCount":3}]},
      {"targetInfos":[{"ratio":3},{"ratio":2}]},
      {"targetInfos":[{"ratio":3},{"ratio":2},{"ratio":1}]}]}]}]})");
    Step();
  }
  CustomerProduckControl& demand() { return *CustomerProduckControl::Instance(); }
};

TEST_F(DemandTable, ANewTypeTakesTheNextLevelAfterTheSoldOnes) {
  demand().IncreaseProduct(ST::Vegetable);
  EXPECT_EQ(demand().TargetProducts(), 0) << "already sold: no change";
  demand().IncreaseProduct(ST::Fruit);
  EXPECT_EQ(demand().TargetProducts(), 1);
  EXPECT_EQ(TypesOf(demand().CurrentLevel()), (std::vector<ST>{ST::Vegetable, ST::Fruit}));
  demand().IncreaseProduct(ST::Fruit);
  EXPECT_EQ(demand().TargetProducts(), 1) << "a second shelf of a sold type";
  demand().IncreaseProduct(ST::Drink);
  EXPECT_EQ(TypesOf(demand().CurrentLevel()), (std::vector<ST>{ST::Vegetable, ST::Fruit, ST::Drink}));
  EXPECT_FLOAT_EQ(demand().CurrentLevel()[2].ratio, 1) << "weights belong to the position";
}

// Vegetable, Fruit and Drink fill the three levels, indexes 0 to 2, so Fish is the first type
// without one. The index must stay at 2 rather than run past the table.
TEST_F(DemandTable, ATypeBeyondTheLastLevelKeepsTheLevelAndSaysSo) {
  demand().IncreaseProduct(ST::Fruit);
  demand().IncreaseProduct(ST::Drink);
  demand().IncreaseProduct(ST::Fish);
  EXPECT_EQ(demand().TargetProducts(), 2);
  EXPECT_TRUE(Log::Contains("Demand table has no level for Fish"));
}

TEST_F(DemandTable, ACustomersListComesFromTheCurrentLevel) {
  demand().IncreaseProduct(ST::Fruit);
  GameObject& badgeHolder = scene().CreateObject("Badge");
  WantedProduct& badge = badgeHolder.AddComponent<WantedProduct>();
  Random::InitState(3);
  std::set<ST> seen;
  for (int i = 0; i < 100; ++i) {
    auto list = badge.GetTargets();
    ASSERT_GE(list.size(), 1u);
    ASSERT_LE(list.size(), 2u);
    for (const auto& line : list) {
      seen.insert(line.shelveType);
      EXPECT_GE(line.targetCount, 1);
      EXPECT_LE(line.targetCount, 4);
    }
  }
  // Both types of the level have to appear over the 100 lists, and no type that is not sold yet.
  EXPECT_EQ(seen, (std::set<ST>{ST::Vegetable, ST::Fruit}));
}

}  // namespace
}  // namespace grocer
