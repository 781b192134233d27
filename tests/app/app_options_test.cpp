// The command line: values that cannot make a sensible run are refused with a message naming
// the option, instead of turning into a run that never ends or a broken saved value.
#include "app/app_options.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

struct BadOptions {
  std::vector<std::string> args;
  std::string messageHas;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const BadOptions& c, std::ostream* os) { for (const auto& arg : c.args) *os << arg << " "; }

class RefusedOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, NameTheOption) {
  AppOptions options;
  std::string error;
  EXPECT_FALSE(ParseAppOptions(GetParam().args, options, error));
  EXPECT_NE(error.find(GetParam().messageHas), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    ::testing::Values(BadOptions{{"--headless", "--seconds", "nan"}, "--seconds"},
                      BadOptions{{"--headless", "--seconds", "inf"}, "--seconds"},
                      BadOptions{{"--headless", "--seconds", "1e300"}, "--seconds"},
                      BadOptions{{"--headless", "--seconds", "-1"}, "--seconds"},
                      BadOptions{{"--headless", "--frames", "5", "--set-float", "Currency=nan"}, "--set-float"},
                      BadOptions{{"--headless", "--frames", "5", "--set-float", "Currency=1e300"}, "--set-float"},
                      BadOptions{{"--headless", "--frames", "5", "--report", ""}, "--report"},
                      BadOptions{{"--headless", "--safe-area", "0,141,0"}, "--safe-area"},
                      BadOptions{{"--headless", "--safe-area", "0,141,0,102,5"}, "--safe-area"},
                      BadOptions{{"--headless", "--safe-area", "0,-1,0,102"}, "--safe-area"},
                      // A replay starts where its recording did; nothing may change that start.
                      BadOptions{{"--replay", "bug.rec", "--seed", "3"}, "--seed cannot be given with --replay"},
                      BadOptions{{"--replay", "bug.rec", "--save-dir", "save"},
                                 "--save-dir cannot be given with --replay"},
                      BadOptions{{"--replay", "bug.rec", "--frames", "10"}, "--frames cannot be given with --replay"},
                      BadOptions{{"--replay", "bug.rec", "--record", "again.rec"}, "--record or --replay, not both"},
                      BadOptions{{"--headless", "--frames", "5", "--replay", ""}, "--replay needs a path"}),
    [](const ::testing::TestParamInfo<BadOptions>& info) {
      // The refused option and its value: "--seconds -1" is SecondsMinus1.
      const auto& args = info.param.args;
      std::string value = args.back();
      if (value.starts_with("-")) value = "minus " + value.substr(1);
      return testing::CaseName(args[args.size() - 2] + " " + value);
    });

TEST(AppOptions, TheSafeAreaGivesTheFourEdgesInPixels) {
  AppOptions options;
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--headless", "--frames", "1", "--safe-area", "0,141,0,102"}, options, error)) << error;
  EXPECT_EQ(options.safeArea, (std::array<int, 4>{0, 141, 0, 102}));
}

TEST(AppOptions, VerboseRunsAskForIt) {
  AppOptions options;
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--headless", "--frames", "1"}, options, error)) << error;
  EXPECT_FALSE(options.verbose);
  ASSERT_TRUE(ParseAppOptions({"--headless", "--frames", "1", "--verbose"}, options, error)) << error;
  EXPECT_TRUE(options.verbose);
}

TEST(AppOptions, LongButFiniteRunsKeepTheirLength) {
  AppOptions options;
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--headless", "--seconds", "1e9"}, options, error)) << error;
  EXPECT_DOUBLE_EQ(*options.seconds, 1e9);
}

}  // namespace
}  // namespace grocer
