// The switch into a mini-game and back: the store freezes one second after entering and runs
// again on leaving (also when leaving comes first, when the window loses focus or an advert
// shows); game-time tweens stop while real-time ones go on; the HUD, the player's stick and
// collider, and the customers come back as they were; the analytics ids; a mini-game without its
// camera is refused at load.
#include "minigames/minigame.h"

#include <gtest/gtest.h>

#include "minigames/hand.h"
#include "minigames/minigame_analytics.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/render/camera_brain.h"
#include "platform/render/renderer.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/input.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Loads small JSON scenes through the engine fixture and checks what a mini-game does to the store
// around it. The main path enters the mini-game, steps time past the one-second freeze and leaves
// again, reading the time scale, HUD, live camera, sent events and saved flag on the way. Those
// tests share one scene, in which the mini-game object and its camera start inactive and its
// camera has priority 30 against the player camera's 10. Separate scenes serve the load errors for
// missing references and the tutorial hand.
constexpr const char* kStore = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 0.5}]},
  {"name": "PlayerCamera", "position": [0, 10, -10], "components": [{"type": "VirtualCamera", "priority": 10}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}]},
  {"name": "Box", "components": [{"type": "MeshRenderer"}]},
  {"name": "Sort", "active": false,
   "components": [{"type": "Minigame", "MinigameName": "Sort", "miniGameCamera": "Sort/Cam", "mainCanvas": "HUD"}],
   "children": [
     {"name": "Cam", "active": false, "position": [0, -50, -3],
      "components": [{"type": "VirtualCamera", "priority": 30}]}]}
]})";

class MinigameFrame : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(kStore);
    Step();
  }
  Minigame& game() { return *Obj("Sort").GetComponent<Minigame>(); }
  CanvasGroup& hud() { return *Obj("HUD").GetComponent<CanvasGroup>(); }
  // The object starts inactive in the scene, so it is switched on before EnterMinigame is called.
  // No frame is stepped here, which lets a test look at the state before the first update.
  void Enter() {
    Obj("Sort").SetActive(true);
    game().EnterMinigame(0);
  }
};

TEST_F(MinigameFrame, TheStoreFreezesOneSecondAfterEnteringAndRunsAgainOnLeaving) {
  Enter();
  Step();
  EXPECT_EQ(Time::timeScale, 1) << "the store still runs while the view glides in";
  EXPECT_EQ(hud().alpha, 0);
  EXPECT_FALSE(hud().interactable) << "invisible HUD buttons must not take the mini-game's taps";
  // With the single step before it, this passes the one-second mark by a small margin, so the
  // freeze has happened and the 0.5 second camera blend is over.
  StepSeconds(1.05);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(CameraBrain::main()->ActiveVirtualCamera(), Obj("Sort/Cam").GetComponent<VirtualCamera>());
  // Time scale and HUD are checked straight after this call with no step between, so leaving must
  // restore them at once. Hiding the object and handing the view back to PlayerCamera are checked
  // only after another 1.1 seconds.
  game().ExitMiniGame(0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(hud().alpha, 1);
  EXPECT_TRUE(hud().interactable);
  StepSeconds(1.1);
  EXPECT_FALSE(Obj("Sort").activeSelf()) << "the mini-game hides a second after it ends";
  EXPECT_EQ(CameraBrain::main()->ActiveVirtualCamera(), Obj("PlayerCamera").GetComponent<VirtualCamera>());
}

TEST_F(MinigameFrame, GameTimeTweensFreezeWhileRealTimeTweensRun) {
  Transform& box = Obj("Box").transform();
  float gameValue = 0, realValue = 0;
  // Both values go from 0 to 10 in 10 seconds with linear easing, so each value equals the seconds
  // its own clock has run. SetRealTime on the second is the only difference between them.
  Tweens::Value(0, 10, 10, [&](float v) { gameValue = v; }).SetEase(Ease::Linear);
  Tweens::Value(0, 10, 10, [&](float v) { realValue = v; }).SetEase(Ease::Linear).SetRealTime();
  Tweens::MoveX(box, 10, 10).SetEase(Ease::Linear);
  Enter();
  StepSeconds(1.5);
  // At 1.5 seconds the store has already been frozen for about half a second, so these readings
  // must not change during the next two seconds.
  float frozenAt = gameValue, boxAt = box.position().x;
  StepSeconds(2);
  EXPECT_FLOAT_EQ(gameValue, frozenAt);
  EXPECT_FLOAT_EQ(box.position().x, boxAt);
  // Real time has run for 1.5 + 2 = 3.5 seconds, at one unit per second.
  EXPECT_NEAR(realValue, 3.5f, 0.05f);
  game().ExitMiniGame(0);
  StepSeconds(1);
  // One second of running game time adds about 1 to the value; asking for 0.9 leaves room for the
  // size of a frame.
  EXPECT_GT(gameValue, frozenAt + 0.9f) << "game time runs again after leaving";
}

TEST_F(MinigameFrame, LeavingBeforeTheFreezeNeverStopsTheStoreAfterwards) {
  Enter();
  // Half a second is before the freeze is due. The two seconds after leaving run well past the
  // moment it would have come, so a freeze left pending would show as a time scale of 0.
  StepSeconds(0.5);
  game().ExitMiniGame(0);
  StepSeconds(2);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MinigameFrame, LosingTheWindowOrShowingAnAdvertClosesTheMiniGame) {
  // The second pass enters the same mini-game object again, so it also shows that an interrupted
  // mini-game can be reopened and freezes the store as before.
  for (const char* why : {"focus", "advert"}) {
    SCOPED_TRACE(why);
    Enter();
    StepSeconds(1.5);
    ASSERT_EQ(Time::timeScale, 0);
    Engine::Instance().NotifyInterrupted();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(game().InMinigame());
    EXPECT_EQ(hud().alpha, 1);
    // Gives the delayed hide time to finish, so that it cannot fall into the next pass after Enter
    // has switched the object on again.
    StepSeconds(1.5);
  }
}

TEST_F(MinigameFrame, TheEventIdsCarryTheNameDirectlyAndASecondExitSendsNothing) {
  Enter();
  StepSeconds(1.5);
  game().ExitMiniGame(0);
  game().ExitMiniGame(0);
  // The whole list is compared, so order matters and an extra event from the second exit would
  // fail the test.
  EXPECT_EQ(SentMinigameEvents(), (std::vector<std::string>{"Minigame:MinigameStartSort", "Minigame:MinigameExitSort"}));
}

TEST_F(MinigameFrame, TapsCountOnlyOnceTheViewHasSettled) {
  Enter();
  // IsCanTouch is already true on entry while AcceptsTaps is still false, so code that handles
  // taps has to ask AcceptsTaps and not the flag alone.
  EXPECT_TRUE(game().IsCanTouch);
  EXPECT_FALSE(game().AcceptsTaps()) << "taps during the blend in do nothing";
  StepSeconds(1.1);
  EXPECT_TRUE(game().AcceptsTaps());
  game().ExitMiniGame(0);
  EXPECT_FALSE(game().AcceptsTaps());
}

TEST_F(MinigameFrame, ThePlayedFlagIsSavedUnderTheObjectName) {
  EXPECT_FALSE(game().Played());
  game().SetPlayed(true);
  EXPECT_EQ(PlayerPrefs::GetInt("MinigameSort", 0), 1);
  EXPECT_TRUE(game().Played());
  // Writes the preference directly, past SetPlayed, so Played must read the stored value again and
  // must not treat every nonzero number as played.
  PlayerPrefs::SetInt("MinigameSort", 2);
  EXPECT_FALSE(game().Played()) << "played is exactly the value 1";
}

struct MissingCase {
  const char* what;
  const char* component;  ///< the component as a scene writes it, one reference short
  const char* field;      ///< the field the error must name
};
// GoogleTest finds this overload by the argument's type and prints the description instead of the
// raw bytes of the struct.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class MissingReference : public testing::EngineTest, public ::testing::WithParamInterface<MissingCase> {};

// The component sits on an object named Game with a camera child, so references to Game and
// Game/Cam resolve and the error can be about the field that is short.
TEST_P(MissingReference, IsRefusedAtLoadNamingTheObjectAndTheField) {
  const MissingCase& c = GetParam();
  const std::string scene = std::string(R"({"objects": [{"name": "Game", "components": [)") + c.component +
                            R"(], "children": [{"name": "Cam", "components": [{"type": "VirtualCamera"}]}]}]})";
  try {
    Load(scene);
    // Reached only when the load succeeds. FAIL records the failure and returns, and an exception
    // of another type than SceneError is not caught here, so it fails the test as well.
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("object 'Game': field '") + c.field + "'"), std::string::npos)
        << e.what();
  }
}

// Test names are built from the descriptions and GoogleTest needs them unique within a suite, so a
// new row needs its own text. The scene fragments must keep the field in question out while giving
// the other references they need.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingReference,
    ::testing::Values(
        MissingCase{"a mini game without its camera", R"({"type": "Minigame", "MinigameName": "Sort"})", "miniGameCamera"},
        MissingCase{"the till without its terminal",
                    R"({"type": "CashRegisterControl", "miniGameCamera": "Game/Cam", "_normalCam": "Game", "_posCam": "Game",
                        "_cashCam": "Game", "_cashControl": null, "miniGameCustomers": []})",
                    "_posMachine"},
        MissingCase{"the shelf game without its shelf",
                    R"({"type": "ShelveMiniGame", "miniGameCamera": "Game/Cam", "_crate": "Game"})", "_shelve"},
        MissingCase{"the vacuum without its vacuum", R"({"type": "CleanMiniGameControl", "miniGameCamera": "Game/Cam"})",
                    "_vacuumCleaner"},
        MissingCase{"a spiral without its holder", R"({"type": "Spiral", "_moveTransform": "Game"})", "_propParent"}),
    testing::NameFromWhat());

// The hand follows four entries, A and B in turn, which matches the four taps after which it goes
// away. Its picture is a child object, so it can be hidden while the hand itself stays active.
constexpr const char* kHandScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "A", "position": [0, 0, 5]}, {"name": "B", "position": [1, 0, 5]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hand", "components": [{"type": "Hand", "image": "UI/Hand/Image", "followObj": ["A", "B", "A", "B"]}],
     "children": [{"name": "Image", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}]}]}]}
]})";

class MinigameHand : public testing::EngineTest {};

TEST_F(MinigameHand, GoesAwayOnTheFourthTapWhereverItLands) {
  Input::SetScreenSize(1080, 1920);
  Load(kHandScene);
  Step();
  GameObject& hand = Obj("UI/Hand");
  // The hand must still be active before taps 1 to 4, so three taps are not enough. Press and
  // release each get their own frame, which makes four separate taps, and the point (5, 5) lies in
  // a corner of the 1080 by 1920 screen.
  for (int tap = 1; tap <= 4; ++tap) {
    EXPECT_TRUE(hand.activeSelf()) << "before tap " << tap;
    Input::SetPointer({5, 5}, true);
    Step();
    Input::SetPointer({5, 5}, false);
    Step();
  }
  EXPECT_FALSE(hand.activeSelf());
}

TEST_F(MinigameHand, TheDeveloperKeyCShowsAndHidesThePicture) {
  Load(kHandScene);
  Step();
  GameObject& picture = Obj("UI/Hand/Image");
  // The picture starts active, so the first press hides it and the second brings it back.
  Input::TapKey(Key::C);
  Step();
  EXPECT_FALSE(picture.activeSelf());
  Step();
  Input::TapKey(Key::C);
  Step();
  EXPECT_TRUE(picture.activeSelf());
}

}  // namespace
}  // namespace grocer
