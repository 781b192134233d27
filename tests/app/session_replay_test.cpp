// What the window and a script do between frames replays too: the pause overlay going up and
// down, a lost focus and a button pressed by its path are recorded with the frame they came
// before, and a recording without one of them diverges at the next check.
#include "app/session_replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/build_identity.h"
#include "app/session_recorder.h"
#include "platform/pause_overlay.h"
#include "platform/random.h"
#include "platform/ui/button.h"
#include "support/app_runner.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

constexpr const char* kScene = R"({"objects":[
  {"name":"Crate","position":[0,0,0]},
  {"name":"Panel","components":[{"type":"Canvas"}],"children":[
    {"name":"Push","components":[{"type":"RectTransform","sizeDelta":[200,100]},{"type":"Image"},{"type":"Button"}]}]}]})";

class SessionReplay : public testing::EngineTest {
 protected:
  // The scene, and a button that moves the crate on every press.
  void Open() {
    Engine::Instance().Reset();
    PlayerPrefs::Attach(nullptr, {});
    Random::InitState(1);
    Load(kScene);
    Obj("Panel/Push").GetComponent<Button>()->clicked.Add([this] { Obj("Crate").transform().SetPosition({1, 0, 0}); });
  }

  // 30 frames, a press by path, 30 frames, the window away (overlay up, no time) for 30, back for 30.
  std::string Record() {
    std::string path = (dir_.path() / "window.rec").string(), error;
    Open();
    SessionRecorder recorder;
    RecordingStart start;
    start.checkEvery = 30;
    EXPECT_TRUE(recorder.Start(path, start, false, error)) << error;
    Step(30);
    SessionRecorder::NoteClick("Panel/Push");
    Obj("Panel/Push").GetComponent<Button>()->Click();
    Step(30);
    Engine::Instance().NotifyFocusLost();
    PauseOverlay::Show();
    for (int i = 0; i < 30; ++i) Engine::Instance().Frame(0);
    PauseOverlay::Hide();
    Step(30);
    EXPECT_TRUE(recorder.Finish(error)) << error;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ReplayResult Replay(const std::string& text) {
    std::istringstream in(text);
    Recording recording;
    std::string error;
    EXPECT_TRUE(ParseRecording(in, "window.rec", recording, error)) << error;
    Open();
    return ReplayFrames(recording, "window.rec", BuildIdentity());
  }

  testing::TempDir dir_{"session-replay"};
};

TEST_F(SessionReplay, TheWindowsPauseAFocusLossAndAPressByPathReplay) {
  std::string text = Record();
  for (const char* token : {"click=Panel/Push", "focus-lost", "paused=1", "paused=0"})
    EXPECT_NE(text.find(token), std::string::npos) << token << " in\n" << text;
  ReplayResult result = Replay(text);
  EXPECT_FALSE(result.diverged) << result.message;
  EXPECT_EQ(result.frame, 120);
}

struct Dropped {
  std::string token;
  int64_t divergesAt;
};
void PrintTo(const Dropped& d, std::ostream* os) { *os << d.token; }

class SessionReplayWithout : public SessionReplay, public ::testing::WithParamInterface<Dropped> {};

TEST_P(SessionReplayWithout, DivergesAtTheNextCheck) {
  std::string text = Record();
  size_t at = text.find(" " + GetParam().token);
  ASSERT_NE(at, std::string::npos) << text;
  text.erase(at, GetParam().token.size() + 1);
  ReplayResult result = Replay(text);
  EXPECT_TRUE(result.diverged);
  EXPECT_EQ(result.frame, GetParam().divergesAt) << result.message;
  EXPECT_NE(result.message.find("not as recorded in the scene's objects"), std::string::npos) << result.message;
}

// The press comes before frame 30, the overlay before frame 60: each shows at its own frame's check.
INSTANTIATE_TEST_SUITE_P(Cases, SessionReplayWithout,
                         ::testing::Values(Dropped{"click=Panel/Push", 30}, Dropped{"paused=1", 60}),
                         [](const ::testing::TestParamInfo<Dropped>& info) { return testing::CaseName(info.param.token); });

}  // namespace
}  // namespace grocer
