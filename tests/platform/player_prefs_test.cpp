// Reading saved values: a value saved as the other number type reads converted, and a float that
// is not a finite number never reaches the game; the caller's default stands in, and the log
// names the key once.
#include "platform/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/log.h"

namespace grocer {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Fills only the member that the type tag names and leaves the other number at zero.
PrefValue Int(int i) { return {PrefValue::Type::Int, i, 0}; }
PrefValue Float(float f) { return {PrefValue::Type::Float, 0, f}; }

struct IntReadCase {
  const char* name;
  PrefValue saved;
  int fallback;
  int expected;
  bool reported;  ///< the log names the key
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const IntReadCase& c, std::ostream* os) { *os << c.name; }

// Calls the conversion directly, with no save attached, so a failure here points at the conversion
// itself and not at key lookup or logging.
class ReadingAsInt : public ::testing::TestWithParam<IntReadCase> {};

// An empty problem text means the value converted without complaint. The flag is compared both
// ways, so a needless report fails the case just as a missing one does.
TEST_P(ReadingAsInt, ConvertsOrFallsBack) {
  const IntReadCase& c = GetParam();
  PrefReading<int> read = ReadPrefAsInt(c.saved, c.fallback);
  EXPECT_EQ(read.value, c.expected);
  EXPECT_EQ(!read.problem.empty(), c.reported) << read.problem;
}

// Halves round away from zero, so -2.5 gives -3. 2147483648 is 2^31, one more than the largest
// int, and converting such a float directly is undefined in C++, so the range has to be checked
// first. Finite values out of range clamp to the nearer end, while infinities and NaN give the
// fallback 7; both kinds are reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingAsInt,
    ::testing::Values(IntReadCase{"SavedInt", Int(42), 7, 42, false},
                      IntReadCase{"SavedIntMinimum", Int(kIntMin), 7, kIntMin, false},
                      IntReadCase{"WholeFloat", Float(5000.0f), 7, 5000, false},
                      IntReadCase{"FloatRoundsToNearest", Float(2.6f), 7, 3, false},
                      IntReadCase{"NegativeFloatRoundsAwayFromZero", Float(-2.5f), 7, -3, false},
                      IntReadCase{"HugeFloatClampsToLargestInt", Float(1e20f), 7, kIntMax, true},
                      IntReadCase{"HugeNegativeFloatClampsToSmallestInt", Float(-1e20f), 7, kIntMin, true},
                      IntReadCase{"FloatJustPastIntRangeClamps", Float(2147483648.0f), 7, kIntMax, true},
                      IntReadCase{"NaNFloatGivesDefault", Float(kNaN), 7, 7, true},
                      IntReadCase{"InfiniteFloatGivesDefault", Float(kInf), 7, 7, true},
                      IntReadCase{"NegativeInfiniteFloatGivesDefault", Float(-kInf), 7, 7, true}),
    [](const ::testing::TestParamInfo<IntReadCase>& info) { return std::string(info.param.name); });

// Unlike the int cases, the fallback here can itself be NaN or infinite, which adds a second value
// that must be kept from the caller.
struct FloatReadCase {
  const char* name;
  PrefValue saved;
  float fallback;
  float expected;
  bool reported;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const FloatReadCase& c, std::ostream* os) { *os << c.name; }

class ReadingAsFloat : public ::testing::TestWithParam<FloatReadCase> {};

// EXPECT_FLOAT_EQ allows a few units of rounding and never holds for NaN, so a NaN that slipped
// through fails whatever was expected.
TEST_P(ReadingAsFloat, ConvertsOrFallsBack) {
  const FloatReadCase& c = GetParam();
  PrefReading<float> read = ReadPrefAsFloat(c.saved, c.fallback);
  EXPECT_FLOAT_EQ(read.value, c.expected);
  EXPECT_EQ(!read.problem.empty(), c.reported) << read.problem;
}

// A float cannot hold 2147483647, and the nearest one is 2147483648; that rounding is not
// reported. When neither the saved value nor the default is finite the result is 0. A finite saved
// value wins without a report even if the default is infinite.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingAsFloat,
    ::testing::Values(FloatReadCase{"SavedFloat", Float(12.5f), 1, 12.5f, false},
                      FloatReadCase{"BalanceSavedAsInt", Int(5000), 1, 5000.0f, false},
                      FloatReadCase{"LargestIntReadsAsNearestFloat", Int(kIntMax), 1, 2147483648.0f, false},
                      FloatReadCase{"NaNGivesDefault", Float(kNaN), 50, 50, true},
                      FloatReadCase{"InfinityGivesDefault", Float(kInf), 50, 50, true},
                      FloatReadCase{"NegativeInfinityGivesDefault", Float(-kInf), 50, 50, true},
                      FloatReadCase{"NaNWithNaNDefaultGivesZero", Float(kNaN), kNaN, 0, true},
                      FloatReadCase{"FiniteValueIgnoresANonFiniteDefault", Float(1), kInf, 1, false}),
    [](const ::testing::TestParamInfo<FloatReadCase>& info) { return std::string(info.param.name); });

class PlayerPrefsReadTest : public ::testing::Test {
 protected:
  // PlayerPrefs and Log are shared by the whole process, so values and lines left by an earlier
  // test would upset the key lookups and line counts here.
  void SetUp() override {
    PlayerPrefs::Detach();
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { PlayerPrefs::Detach(); }

  // Searches for the key inside its quotes, so a longer key that merely contains it is not
  // counted.
  static int LinesNaming(const std::string& key) {
    int count = 0;
    for (const LogLine& line : Log::Lines())
      if (line.text.find("\"" + key + "\"") != std::string::npos) ++count;
    return count;
  }
};

TEST_F(PlayerPrefsReadTest, ABalanceSavedAsAnIntReadsAsThatMany) {
  // The null first argument attaches values with no store behind them. Each key is then read as
  // the type it was not saved as.
  PlayerPrefs::Attach(nullptr, {{"Currency", Int(5000)}, {"QuestLevel", Float(3.0f)}});
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), 5000.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 3);
  EXPECT_TRUE(Log::Lines().empty()) << "a plain conversion is not a fault";
}

// Popularity is read 200 times, as float and as int, yet may fill only one log line: the report is
// kept per key, not per read or per type. Otherwise a value read every frame would flood the log.
TEST_F(PlayerPrefsReadTest, ANonFiniteSavedFloatReadsAsTheDefaultAndIsLoggedOncePerKey) {
  PlayerPrefs::Attach(nullptr, {{"Popularity", Float(kNaN)}, {"DayNight", Float(-kInf)}, {"Currency", Float(10)}});
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity", 50), 50);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DayNight"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Popularity", 4), 4);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Currency"), 10);
  }
  EXPECT_EQ(LinesNaming("Popularity"), 1);
  EXPECT_EQ(LinesNaming("DayNight"), 1);
  EXPECT_EQ(LinesNaming("Currency"), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("Popularity")) << "reading does not change the save";

  // A finite write replaces the bad value, and reads stop falling back to the default.
  PlayerPrefs::SetFloat("Popularity", 60);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity", 50), 60);
}

// Covers both ways a bad default could get out: through a key whose saved value is NaN, and
// through a key that is not there at all.
TEST_F(PlayerPrefsReadTest, NoReadHandsOutANonFiniteFloat) {
  PlayerPrefs::Attach(nullptr, {{"Currency", Float(kNaN)}});
  EXPECT_TRUE(std::isfinite(PlayerPrefs::GetFloat("Currency", kNaN)));
  EXPECT_TRUE(std::isfinite(PlayerPrefs::GetFloat("Absent", kInf)));
}

// Reads find exactly what the writes, deletions and replacements of the save left behind.
TEST_F(PlayerPrefsReadTest, ReadsFollowEveryChangeOfTheSave) {
  // Some probes start out absent, and the empty string is a key like the others. The default -7 is
  // never saved, so a missing key cannot pass for a saved one.
  const char* probes[] = {"Currency", "QuestLevel", "Popularity", "DayNight", ""};
  auto expectReadsMatchTheSave = [&](const char* step) {
    for (const char* key : probes) {
      // All() is searched afresh at every step, because writes, deletions and Attach may leave an
      // older iterator dangling. The expected number comes from ReadPrefAsInt, so the float 12.5
      // saved later under DayNight is expected as 13.
      auto saved = PlayerPrefs::All().find(key);
      const bool present = saved != PlayerPrefs::All().end();
      EXPECT_EQ(PlayerPrefs::HasKey(key), present) << step << ": " << key;
      EXPECT_EQ(PlayerPrefs::GetInt(key, -7), present ? ReadPrefAsInt(saved->second, -7).value : -7)
          << step << ": " << key;
    }
  };
  PlayerPrefs::Attach(nullptr, {{"Currency", Int(5)}, {"QuestLevel", Int(2)}});
  expectReadsMatchTheSave("attached");
  PlayerPrefs::SetInt("Popularity", 40);
  PlayerPrefs::SetInt("Currency", 6);
  expectReadsMatchTheSave("written");
  PlayerPrefs::DeleteKey("Currency");
  // Deleting a key that was never saved must leave the others as they were.
  PlayerPrefs::DeleteKey("Absent");
  expectReadsMatchTheSave("one deleted");
  // A deleted key can be written again and must then read the new 9, not the 6 it held before.
  PlayerPrefs::SetInt("Currency", 9);
  PlayerPrefs::SetInt("", 1);
  expectReadsMatchTheSave("written again");
  // Attaches over a save that is still in use, without a Detach between; the old keys must go all
  // the same.
  PlayerPrefs::Attach(nullptr, {{"DayNight", Float(12.5f)}});
  expectReadsMatchTheSave("replaced");
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency")) << "a replaced save keeps nothing of the old one";
  PlayerPrefs::DeleteAll();
  expectReadsMatchTheSave("all deleted");
  PlayerPrefs::SetInt("QuestLevel", 4);
  // After Detach the reads still answer, with their defaults, and the value just written is gone.
  PlayerPrefs::Detach();
  expectReadsMatchTheSave("detached");
  EXPECT_TRUE(PlayerPrefs::All().empty());
}

}  // namespace
}  // namespace grocer
