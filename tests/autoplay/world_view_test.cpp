// Reading the store from a state dump: money on signs, which zones are on offer, which crates
// lie about and which are carried.
#include "autoplay/world_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/case_names.h"

namespace grocer::autoplay {
namespace {

using nlohmann::json;

struct MoneyCase {
  const char* what;
  const char* text;
  float value;
};
// Names the case in GoogleTest's output in place of the struct's raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.what; }

class SignMoney : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(SignMoney, ReadsAsMoneyUnits) { EXPECT_FLOAT_EQ(ParseCompactMoney(GetParam().text), GetParam().value); }

// The dollar sign is optional, and K and M scale the number, so "$1.5K" gives 1.5 * 1000 = 1500.
// "FREE" and an empty sign both give 0, so the amount alone cannot tell a free offer from a sign
// without a price.
INSTANTIATE_TEST_SUITE_P(Signs, SignMoney,
                         ::testing::Values(MoneyCase{"dollars", "$150", 150}, MoneyCase{"thousands", "$1.5K", 1500},
                                           MoneyCase{"millions", "2M", 2e6f}, MoneyCase{"plain price", "60", 60},
                                           MoneyCase{"free", "FREE", 0}, MoneyCase{"empty", "", 0}),
                         testing::NameFromWhat());

// Builds one entry of the dump's object list. The position is the same for every object, so these
// tests cannot tell objects apart by distance.
json Object(const std::string& path, json extra = json::object(), bool active = true) {
  json o = {{"path", path}, {"active", active}, {"position", {1.0, 0.0, 2.0}}};
  // Merges the keys of extra into the entry; a key that is already there would be overwritten.
  o.update(extra);
  return o;
}

TEST(WorldView, OffersOnlyZonesWhoseSignShowsAndTellsFreeSignsApart) {
  // A sign counts as showing when the dump also lists the zone's BuyMark child. Store/Bought has a
  // zone record but no such child, so three zones go in and two come out, in the order of the
  // dump.
  json state = {{"prefs", {{"Currency", {{"type", "float"}, {"value", 75.5}}}}},
                {"objects",
                 {Object("Store/Bought", {{"zone", {{"caption", "Fruit"}, {"price", "$0"}, {"fill", 1.0}}}}),
                  Object("Store/Open", {{"zone", {{"caption", "New Area"}, {"price", "$1.2K"}, {"fill", 0.0}}}}),
                  Object("Store/Open/BuyMark"),
                  Object("Store/Advert", {{"zone", {{"caption", "Checkout"}, {"price", "FREE"}, {"fill", 0.0}}}}),
                  Object("Store/Advert/BuyMark")}}};
  WorldView world = ReadWorld(state);
  EXPECT_FLOAT_EQ(world.balance, 75.5f);
  ASSERT_EQ(world.zones.size(), 2u) << "a bought zone keeps its trigger but hides its sign";
  EXPECT_EQ(world.zones[0].path, "Store/Open");
  EXPECT_EQ(world.zones[0].standOn, "Store/Open/BuyMark");
  EXPECT_FLOAT_EQ(world.zones[0].price, 1200);
  EXPECT_FALSE(world.zones[0].free);
  EXPECT_TRUE(world.zones[1].free);
}

TEST(WorldView, CratesInAStackAreCarriedAndOpenedOnesAreGone) {
  // Six objects cover each place a crate can be. The two delivery crates share one path and differ
  // only in opened, so a path does not identify a single object here.
  json state = {{"objects",
                 {Object("Player", {{"player", {{"crates", 1}, {"holdingMop", false}}}}),
                  Object("Player/StackAnchor/Crate", {{"crate", {{"type", "Fruit"}, {"opened", false}}}}),
                  Object("Store/Delivery/Spots/Pos/Crate", {{"crate", {{"type", "Vegetable"}, {"opened", false}}}}),
                  Object("Store/Delivery/Spots/Pos/Crate", {{"crate", {{"type", "Vegetable"}, {"opened", true}}}}),
                  Object("Store/Hauler_0/Stack/Crate", {{"crate", {{"type", "Meat"}, {"opened", false}}}}),
                  Object("Store/Hidden/Crate", {{"crate", {{"type", "Meat"}, {"opened", false}}}}, false)}}};
  WorldView world = ReadWorld(state);
  EXPECT_EQ(world.cratesHeld, 1);
  EXPECT_EQ(world.carriedTypes, std::vector<std::string>{"Fruit"});
  // Only the unopened delivery crate is left: the player's is carried, the hauler's is in a stack,
  // one is opened and one is inactive.
  ASSERT_EQ(world.crates.size(), 1u);
  EXPECT_EQ(world.crates[0].type, "Vegetable");
}

TEST(WorldView, EveryRingOnTheFloorIsAMiniGameToPlayTheTillsOwnToo) {
  json state = {{"objects",
                 {Object("Store/TillArea", {{"checkout", {{"queue", 0}, {"cashier", false}}}}),
                  Object("Store/TillArea/MinigameSpot", {{"minigameSpot", json::object()}}),
                  Object("Store/MinigameSpots/SortSpot", {{"minigameSpot", json::object()}})}}};
  WorldView world = ReadWorld(state);
  EXPECT_EQ(world.minigameSpots,
            (std::vector<std::string>{"Store/TillArea/MinigameSpot", "Store/MinigameSpots/SortSpot"}))
      << "the till game is played as well";
}

}  // namespace
}  // namespace grocer::autoplay
