/*
 * Turns short change words into one batch of preference changes per frame, merges the batches
 * oldest first into a waiting one, and compares its text form with the expected string. Order
 * matters both inside a frame and between frames, since a later change to a key replaces the
 * earlier one and a delete-all drops whatever came before it.
 */
#include "platform/pending_pref_changes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace grocer {
namespace {

// One change as a short word: "K=3" writes 3, "-K" deletes K, "*" deletes every key.
using Frame = std::vector<std::string>;

PendingPrefChanges Gather(const Frame& frame) {
  PendingPrefChanges changes;
  for (const std::string& c : frame) {
    if (c == "*") changes.DeleteAll();
    else if (c[0] == '-') changes.Delete(c.substr(1));
    else changes.Write(c.substr(0, c.find('=')), {PrefValue::Type::Int, std::stoi(c.substr(c.find('=') + 1)), 0});
  }
  return changes;
}

// What the writer would do: "*" first if every key goes, then each key's newest change, by key.
std::string Describe(const PendingPrefChanges& changes) {
  // Each entry ends in a space, the last one too, so expected strings need it: "A=3 B=1 ".
  std::string out = changes.deleteAll ? "* " : "";
  // An entry without a value is a delete, which must stay in the map to reach the writer.
  for (const auto& [key, value] : changes.values) out += value ? key + "=" + std::to_string(value->i) + " " : "-" + key + " ";
  return out;
}

struct MergeCase {
  const char* name;
  std::vector<Frame> frames;
  std::string written;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class PendingPrefChangesMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PendingPrefChangesMerge, KeepsWhatTheFramesLeftInTheirOrder) {
  PendingPrefChanges waiting;
  // Each frame is gathered on its own first, so a "*" inside it reaches the earlier frames only
  // through Merge.
  for (const Frame& frame : GetParam().frames) waiting.Merge(Gather(frame));
  EXPECT_EQ(Describe(waiting), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PendingPrefChangesMerge,
    ::testing::Values(MergeCase{"NewestValueWins", {{"A=1", "B=1"}, {"A=2"}, {"A=3"}}, "A=3 B=1 "},
                      MergeCase{"DeleteAfterWrite", {{"A=1"}, {"-A"}}, "-A "},
                      MergeCase{"WriteAfterDelete", {{"-A"}, {"A=4"}}, "A=4 "},
                      MergeCase{"DeleteAllDropsEarlierFrames", {{"A=1", "B=2"}, {"*", "C=3"}}, "* C=3 "},
                      MergeCase{"WritesAfterDeleteAllKeepIt", {{"*"}, {"A=1"}, {"-B"}}, "* A=1 -B "},
                      MergeCase{"DeleteAllInsideAFrame", {{"A=1", "*", "B=2"}}, "* B=2 "},
                      MergeCase{"NothingChanged", {{}, {}}, ""}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
