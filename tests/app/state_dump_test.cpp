// The state dump is read by scripts and tools as JSON, so it must be valid JSON whatever bytes a
// save holds: a saved key that is not UTF-8 is shown with its bad bytes escaped.
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "support/app_runner.h"

namespace grocer {
namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapingInvalidUtf8 : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingInvalidUtf8, KeepsValidTextAndEscapesTheRest) {
  EXPECT_EQ(EscapeInvalidUtf8(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapingInvalidUtf8,
    ::testing::Values(EscapeCase{"PlainKey", "Currency", "Currency"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"LettersOfTwoThreeAndFourUnits", "Gem\xC3\xBCse \xE2\x82\xAC \xF0\x9F\x8D\x8E", "Gem\xC3\xBCse \xE2\x82\xAC \xF0\x9F\x8D\x8E"},
                      EscapeCase{"FfAndFeNeverStartALetter", "\xFF\xFE", "\\xFF\\xFE"},
                      EscapeCase{"LoneContinuationUnit", "a\x80" "b", "a\\x80b"},
                      EscapeCase{"TruncatedSequenceAtTheEnd", "Shelf\xE2\x82", "Shelf\\xE2\\x82"},
                      EscapeCase{"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
                      EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      EscapeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(StateDump, ASavedKeyThatIsNotUtf8StillDumpsAsJson) {
  testing::TempDir save("bad-utf8-key");
  const std::string badKey = "\xFF\xFE";
  testing::AppRun saving = testing::RunGame({"--headless", "--frames", "1", "--save-dir", save.str(), "--set-int", badKey + "=5"});
  ASSERT_EQ(saving.code, 0) << saving.err;

  std::string script = save.File("dump.txt", "frames 1\ndump\n");
  testing::AppRun scripted = testing::RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(scripted.code, 0) << scripted.err;
  std::vector<nlohmann::json> dumps = scripted.Dumps();
  ASSERT_EQ(dumps.size(), 1u) << scripted.out;
  const nlohmann::json expected = {{"type", "int"}, {"value", 5}};
  EXPECT_EQ(dumps[0]["prefs"]["\\xFF\\xFE"], expected) << "the script's dump";

  testing::AppRun atExit = testing::RunGame({"--headless", "--frames", "1", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(atExit.code, 0) << atExit.err;
  EXPECT_EQ(atExit.State()["prefs"]["\\xFF\\xFE"], expected) << "the dump at exit";
}

}  // namespace
}  // namespace grocer
