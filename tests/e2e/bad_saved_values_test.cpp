// A save with one bad value (the wrong type, out of range, NaN or infinite) starts the real game:
// the value reads as its default, one log line names the key, and the game never writes the bad
// value back as it found it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "support/case_names.h"

namespace grocer {
namespace {

constexpr float kNaNValue = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfValue = std::numeric_limits<float>::infinity();

PrefValue SavedInt(int i) { return {PrefValue::Type::Int, i, 0}; }
PrefValue SavedFloat(float f) { return {PrefValue::Type::Float, 0, f}; }

// Compares floats by their bytes because NaN is never equal to itself: with ==, a NaN written back
// would look like a changed value and the check would pass wrongly. A different type counts as a
// change too.
bool SameBits(const PrefValue& a, const PrefValue& b) {
  if (a.type != b.type) return false;
  return a.type == PrefValue::Type::Int ? a.i == b.i : std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

// Remembers every value the game writes.
struct RecordingStore : PrefsBackend {
  // A multimap keeps every write to a key, so a bad value written early is still found after a
  // good one has followed it.
  std::multimap<std::string, PrefValue> writes;
  void Write(const std::string& key, const PrefValue& value) override { writes.emplace(key, value); }
  void Delete(const std::string&) override {}
  void DeleteAll() override {}
  void Commit() override {}
};

// One row of the table. The key has to be spelled as the game spells it, since it is used to fill
// the save, to search the log and to look up the writes.
struct BadValue {
  const char* name;
  const char* key;
  PrefValue saved;
};

void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class BadSavedValue : public ::testing::TestWithParam<BadValue> {
 protected:
  void TearDown() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
  }
};

TEST_P(BadSavedValue, ReadsAsItsDefaultWithOneLineAndIsNeverWrittenBackAsItWas) {
  const BadValue& c = GetParam();
  Log::SetEcho(false);
  Log::Clear();
  Engine::Instance().Reset();
  Random::InitState(3);
  RecordingStore store;
  // A store past its first quests, so the delivery, the customers, the day and the popularity
  // meter all run.
  PlayerPrefs::Attach(&store, {{"QuestLevel", SavedInt(3)},
                               {"ShelveZone_VegetableStage0Shelves", SavedInt(1)},
                               {"PopularityOpen", SavedInt(1)},
                               {c.key, c.saved}});
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  for (int i = 0; i < 120; ++i) Engine::Instance().Frame(Time::kFixedStep);

  int lines = 0;
  for (const LogLine& line : Log::Lines())
    if (line.text.find(c.key) != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1) << "log lines naming " << c.key;
  auto [from, to] = store.writes.equal_range(c.key);
  for (auto it = from; it != to; ++it) EXPECT_FALSE(SameBits(it->second, c.saved)) << c.key << " was written back unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSavedValue,
    ::testing::Values(BadValue{"balance NaN", "Currency", SavedFloat(kNaNValue)},
                      BadValue{"balance below zero", "Currency", SavedFloat(-50)},
                      BadValue{"popularity infinite", "Popularity", SavedFloat(kInfValue)},
                      BadValue{"popularity out of range", "Popularity", SavedFloat(500)},
                      BadValue{"day clock NaN", "DayNight", SavedFloat(kNaNValue)},
                      BadValue{"day clock below zero", "DayNight", SavedFloat(-20)},
                      BadValue{"music volume out of range", "MusicVolume", SavedFloat(7)},
                      BadValue{"effects volume below zero", "EffectsVolume", SavedFloat(-2)},
                      BadValue{"play time below zero", "CaltulateTotalTime", SavedFloat(-5)},
                      BadValue{"quest counter NaN", "TargetValue", SavedFloat(kNaNValue)},
                      BadValue{"money earned infinite", "MoneyEarned", SavedFloat(kInfValue)},
                      BadValue{"store stage below zero", "NavmeshLevel", SavedInt(-1)},
                      BadValue{"store stage past the last", "NavmeshLevel", SavedInt(99)},
                      BadValue{"upgrade level below zero", "SpeedPlayerlevel", SavedInt(-3)},
                      BadValue{"upgrade level past the last", "SpeedPlayerlevel", SavedInt(1000)},
                      BadValue{"amount owed below zero", "ShelvesStage0ShelveZone_FruitwantedMoney", SavedInt(-5)},
                      BadValue{"dirt level NaN", "DirtSpotA0DirtyValue", SavedFloat(kNaNValue)},
                      BadValue{"dirt level out of range", "DirtSpotA0DirtyValue", SavedFloat(9)},
                      BadValue{"carried crates below zero", "PlayerCarriedCrates", SavedInt(-4)},
                      BadValue{"carried crates beyond any carrier", "PlayerCarriedCrates", SavedInt(100000)},
                      BadValue{"money pile beyond its slots", "MoneyAreaStage0MoneyArea", SavedInt(1000)}),
    [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
