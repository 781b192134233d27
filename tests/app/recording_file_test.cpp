// The recording file: what a recorded session writes reads back exactly, frames that repeat fold
// into one line, and a file that is not a whole recording of ours is refused with one line that
// names the file, the place and the problem.
#include "app/recording_file.h"

#include "app/build_identity.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

// `change` is applied last, on top of a default frame with the given step, so a case below states
// just the fields in which it differs from an idle frame.
RecordedFrame Frame(float step, auto&& change) {
  RecordedFrame f;
  f.step = step;
  change(f);
  return f;
}

// The frames a reader hands to the replay, one per frame, one-off parts on the first of a run only.
std::vector<RecordedFrame> Expanded(const Recording& r) {
  std::vector<RecordedFrame> frames;
  for (const RecordedFrame& f : r.frames)
    for (int64_t i = 0; i < f.count; ++i) {
      RecordedFrame one = f;
      one.count = 1;
      // One `if` guards all three resets, because the comma operator joins them into a single
      // statement. A run of count 3 that begins with a tap unfolds to one frame with the tap and
      // two that keep just its held keys, pointer and step.
      if (i > 0) one.feed.taps = {}, one.clicks.clear(), one.focusLosses = 0;
      frames.push_back(one);
    }
  return frames;
}

// `count` is left out because folding changes it. `step` is compared without a tolerance, so the
// text form must hold enough digits to give back the same value.
bool Same(const RecordedFrame& a, const RecordedFrame& b) {
  return a.step == b.step && a.feed == b.feed && a.paused == b.paused && a.focusLosses == b.focusLosses && a.clicks == b.clicks;
}

TEST(RecordingFile, WhatIsWrittenReadsBackFrameForFrame) {
  testing::TempDir dir("recording-file");
  std::string path = (dir.path() / "run.rec").string();
  RecordingStart start;
  start.seed = 4000000000u;
  start.ads = "cancel";
  start.scene = "/stores/my store/game.json";
  start.width = 720;
  start.height = 1280;
  start.checkEvery = 3;
  start.save["Currency"] = PrefValue{PrefValue::Type::Float, 0, 1234.5678f};
  start.save["odd key \xFF%"] = PrefValue{PrefValue::Type::Int, -7, 0};

  const float step = 1.0f / 60.0f, slow = 0.0312345679f;
  auto key = [](Key k) { return static_cast<size_t>(k); };
  std::vector<RecordedFrame> frames = {
      Frame(step, [](RecordedFrame&) {}),
      Frame(step, [](RecordedFrame&) {}),
      Frame(slow, [&](RecordedFrame& f) { f.feed.keys[key(Key::UpArrow)] = true; }),
      Frame(slow, [&](RecordedFrame& f) { f.feed.keys[key(Key::UpArrow)] = true, f.feed.taps[key(Key::K)] = true; }),
      Frame(slow, [&](RecordedFrame& f) { f.feed.keys[key(Key::UpArrow)] = true; }),
      Frame(step, [](RecordedFrame& f) { f.feed.pointerDown = true, f.feed.pointer = {12.25f, 930.5f}; }),
      Frame(step, [](RecordedFrame& f) { f.feed.pointer = {12.25f, 930.5f}, f.feed.stickHeld = true, f.feed.stick = {-0.333333343f, 1}; }),
      Frame(0, [](RecordedFrame& f) { f.feed.pointer = {12.25f, 930.5f}, f.paused = true, f.focusLosses = 2; }),
      Frame(step, [](RecordedFrame& f) {
        f.feed.pointer = {12.25f, 930.5f}, f.feed.width = 1080, f.feed.height = 1920;
        f.clicks = {"HUD/Upgrade Panel/Buy", "HUD/Mégaphone"};
      }),
      Frame(step, [](RecordedFrame& f) { f.feed.pointer = {12.25f, 930.5f}, f.feed.width = 1080, f.feed.height = 1920; }),
  };
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, start, false, error)) << error;
  StateHash hash{1, 2, 0xFFFFFFFFFFFFFFFFull, 4};
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i % 3 == 0) writer.Check({static_cast<int64_t>(i), hash});
    writer.Frame(frames[i]);
  }
  ASSERT_TRUE(writer.Close({static_cast<int64_t>(frames.size()), hash}, error)) << error;

  Recording read;
  ASSERT_TRUE(ReadRecording(path, read, error)) << error;
  EXPECT_EQ(read.start.build, BuildIdentity()) << "the file names the build that wrote it";
  EXPECT_EQ(read.start.seed, start.seed);
  EXPECT_EQ(read.start.ads, "cancel");
  EXPECT_EQ(read.start.scene, start.scene);
  EXPECT_EQ(read.start.width, 720);
  EXPECT_EQ(read.start.height, 1280);
  EXPECT_EQ(read.start.checkEvery, 3);
  ASSERT_EQ(read.start.save.size(), 2u);
  EXPECT_EQ(read.start.save["Currency"].f, 1234.5678f);
  EXPECT_EQ(read.start.save["odd key \xFF%"].i, -7);
  std::vector<RecordedFrame> back = Expanded(read);
  ASSERT_EQ(back.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(Same(back[i], frames[i])) << "frame " << i;
  ASSERT_EQ(read.checks.size(), 4u);
  EXPECT_EQ(read.checks[3].frame, 9);
  EXPECT_EQ(read.checks[3].hash, hash);
  EXPECT_EQ(read.end.frame, 10);
  // The held key repeats through the frame after the tap; the two idle frames at the start fold too.
  EXPECT_LT(read.frames.size(), frames.size());
}

struct BadFile {
  std::string name;
  std::string text;
  std::string messageHas;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const std::string kHead = "grocer-recording 1\nseed 1\nads normal\nscene -\nscreen 540x960\ncheck-every 60\nframes\n";
// The leading blank and the closing newline let it follow `h 0` or `end 0` directly and complete
// that line.
const std::string kHash = " 0000000000000001 0000000000000002 0000000000000003 0000000000000004\n";

class RefusedRecording : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedRecording, WithOneLineNamingTheFileAndTheProblem) {
  std::istringstream in(GetParam().text);
  Recording r;
  std::string error;
  EXPECT_FALSE(ParseRecording(in, "bug.rec", r, error));
  EXPECT_EQ(error.rfind("bug.rec:", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().messageHas), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRecording,
    ::testing::Values(
        BadFile{"empty", "", "empty, not a grocer recording"},
        BadFile{"foreign", std::string("PK\x03\x04\x14\x00\x00\x00 binary\n", 16),
                "not a grocer recording (it begins 'PK%03%04%14%00"},
        BadFile{"a script", "wait 6\nkey Up\n", "not a grocer recording"},
        BadFile{"newer format", "grocer-recording 3\n", "bug.rec:1: made by a newer game (format 3"},
        BadFile{"cut in the start", "grocer-recording 1\nseed 1\n", "cut short before its frames"},
        BadFile{"missing seed", "grocer-recording 1\nads normal\nscene -\nscreen 540x960\ncheck-every 60\nframes\n",
                "bug.rec:6: no 'seed' line"},
        BadFile{"unknown advert network", "grocer-recording 1\nads free\n", "bug.rec:2: 'ads' needs"},
        BadFile{"cut in the frames", kHead + "h 0" + kHash + "f 0.0166666675\nr 59\nh 60" + kHash + "f 0.0166",
                "cut short after frame 61 (no end line)"},
        BadFile{"negative step", kHead + "f -0.5\n", "bug.rec:8: '-0.5' is no step"},
        BadFile{"unknown key", kHead + "f 0.1 down=Meta\n", "bug.rec:8: unknown key 'Meta'"},
        BadFile{"stick beyond its travel", kHead + "f 0.1 stick=3,0\n", "is no stick=X,Y"},
        BadFile{"broken escape", kHead + "f 0.1 click=HUD%2\n", "names no object path"},
        BadFile{"repeat before a frame", kHead + "r 5\n", "bug.rec:8: 'r' before any frame"},
        BadFile{"check at the wrong frame", kHead + "f 0.1\nh 5" + kHash, "bug.rec:9: 'h' is for frame 5 but 1 frames"},
        BadFile{"short hash", kHead + "end 0 1 2 3 4\n", "needs a frame and four 16-digit hashes"},
        BadFile{"line after the end", kHead + "end 0" + kHash + "f 0.1\n", "bug.rec:9: 'f' after the end line"},
        // A line of a few bytes stands for no more frames than run to the next check, so a
        // file's length bounds how long it replays.
        BadFile{"a repeat of ten billion frames", kHead + "h 0" + kHash + "f 0.0166666675\nr 9999999998\n",
                "bug.rec:10: 'r 9999999998' runs past frame 60, where a state check is due (every 60 frames)"},
        BadFile{"frames past a due check", kHead + "h 0" + kHash + "f 0.1\nr 59\nf 0.1\n",
                "bug.rec:11: 'f' runs past frame 60"},
        BadFile{"checks too far apart", "grocer-recording 1\ncheck-every 1000000\n",
                "'check-every' needs a number of frames from 1 to 3600"},
        BadFile{"no build in format 2",
                "grocer-recording 2\nseed 1\nads normal\nscene -\nscreen 540x960\ncheck-every 60\nframes\n",
                "bug.rec:7: no 'build' line before the frames"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return testing::CaseName(info.param.name); });

TEST(RecordingFile, AMissingFileOrAFolderIsNamed) {
  testing::TempDir dir("recording-missing");
  Recording r;
  std::string error;
  EXPECT_FALSE(ReadRecording((dir.path() / "none.rec").string(), r, error));
  EXPECT_NE(error.find("none.rec: cannot be read"), std::string::npos) << error;
  // A folder exists, so it needs a message of its own, apart from the one for a path that cannot
  // be read.
  EXPECT_FALSE(ReadRecording(dir.str(), r, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace grocer
