// The `focus lost` / `focus gained` script command: a wrong word, or a run without a window to
// send the event to, stops the script with a message saying what it needs. (Played in a real
// window by tests/e2e/windowed_run_test.cpp.)
#include <gtest/gtest.h>

#include "app/script_commands.h"
#include "support/case_names.h"

namespace grocer {
namespace {

struct FocusCase {
  const char* name;
  std::vector<std::string> words;
  const char* problem;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusCommand : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusCommand, RefusesWhatItCannotDo) {
  const ScriptCommandFn* fn = ScriptCommands::Find("focus");
  ASSERT_NE(fn, nullptr);
  std::string error;
  ScriptCommandContext ctx;
  ctx.words = GetParam().words;
  ctx.error = &error;
  EXPECT_TRUE((*fn)(ctx)) << "a refused command ends at once";
  EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusCommand,
                         ::testing::Values(FocusCase{"no word", {}, "'lost' or 'gained'"},
                                           FocusCase{"unknown word", {"away"}, "'lost' or 'gained'"},
                                           FocusCase{"two words", {"lost", "gained"}, "'lost' or 'gained'"},
                                           FocusCase{"headless", {"lost"}, "headless run has none"}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
