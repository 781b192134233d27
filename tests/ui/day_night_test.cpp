// The day clock: the bar fills over the day's length, the day's end pauses the store behind its
// panel until the next day starts, the time into the day survives a restart, and a scene whose
// day lasts no time is refused at load.
#include "ui/day_night.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ads/rv_panel_control.h"
#include "core/saved_keys.h"
#include "platform/game_object.h"
#include "platform/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Checks the day clock first as plain arithmetic, where 75 of 150 seconds gives 0.5 and bad input
// gives a bounded value, and then in a loaded scene stepped frame by frame. The scene tests run a
// day to its end, leave the pause through the Next Day button's own wiring, and reset the engine
// to imitate a restart. Saved values outlive that reset, which is what the restart tests depend
// on.
TEST(DayFillTable, IsTheShareOfTheDayGone) {
  EXPECT_FLOAT_EQ(DayFill(75, 150), 0.5f);
  EXPECT_FLOAT_EQ(DayFill(200, 150), 1);
  EXPECT_FLOAT_EQ(DayFill(-5, 150), 0);
  // A day of no length gives an empty bar instead of a division by zero.
  EXPECT_FLOAT_EQ(DayFill(10, 0), 0);
  EXPECT_EQ(SanitizedDayTime(std::nanf("")), 0);
  EXPECT_EQ(SanitizedDayTime(-3), 0);
  EXPECT_EQ(SanitizedDayTime(42), 42);
}

// The argument is a JSON fragment holding the minute and second fields without outer commas, since
// the surrounding text supplies them.
std::string DayScene(const std::string& length) {
  return R"({"objects":[
    {"name":"HUD","components":[{"type":"Canvas"}],"children":[
      {"name":"Boosts","components":[{"type":"RvPanelControl"}]},
      {"name":"DayBar","components":[{"type":"RectTransform"},{"type":"Image","fillAmount":0},
        {"type":"DayNight",)" + length + R"(,"dayNightPanel":"HUD/DayEnd","filledImage":"HUD/DayBar"}]},
      {"name":"DayEnd","active":false,"components":[{"type":"RectTransform"}],"children":[
        {"name":"NextDay","components":[{"type":"RectTransform"},{"type":"Image"},{"type":"Button",
          "onClick":[{"target":"HUD/DayBar","component":"DayNight","call":"DayComp","arg":false}]}]}]}]}]})";
}

class Day : public testing::EngineTest {
 protected:
  void Open(const std::string& length = R"("minute":2,"second":30)") {
    Load(DayScene(length));
    Step();
  }
  float fill() { return Obj("HUD/DayBar").GetComponent<Image>()->fillAmount; }
  DayNight& day() { return *Obj("HUD/DayBar").GetComponent<DayNight>(); }
};

TEST_F(Day, TheBarFillsOverTheDayAndTheDaysEndPausesTheStore) {
  Open();
  // Open() has already run one frame, so one frame less here brings the clock to 75 s.
  StepSeconds(75 - 1.0 / 60);
  EXPECT_NEAR(fill(), 0.5f, 0.001f) << "a 150 s day is half gone at 75 s";
  while (day().elapsed() < 150) Step();
  // The clock has reached 150 but the bar was not yet full in that frame; the end of the day is
  // acted on in the next one.
  EXPECT_LT(fill(), 1) << "the frame that fills the day still shows it short";
  EXPECT_FALSE(Obj("HUD/DayEnd").activeSelf());
  Step();
  EXPECT_TRUE(Obj("HUD/DayEnd").activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(RvPanelControl::Instance()->openPanel) << "no reward opens over the day's end";
  EXPECT_FALSE(day().dayWorking);
  // The fallback of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetFloat(SavedKeys::DayNight, -1), 0);

  Step(30);
  EXPECT_TRUE(Obj("HUD/DayEnd").activeSelf()) << "it waits for the player";
  // Goes through the scene's onClick entry, which calls DayComp with false, so the wiring is
  // tested too.
  ASSERT_TRUE(Obj("HUD/DayEnd/NextDay").GetComponent<Button>()->Click());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(Obj("HUD/DayEnd").activeSelf());
  EXPECT_FALSE(RvPanelControl::Instance()->openPanel);
  // 15 of 150 seconds is a tenth of the bar.
  StepSeconds(15);
  EXPECT_NEAR(fill(), 0.1f, 0.002f) << "a new day from the start";
}

TEST_F(Day, ARestartInTheMiddleOfTheDayGoesOnFromTheSavedTime) {
  Open();
  StepSeconds(100);
  Engine::Instance().Reset();
  Open();
  // The tolerance leaves room for the frame each Open() runs, together about 0.033 s.
  EXPECT_NEAR(day().elapsed(), 100, 0.05);
  Step();
  EXPECT_NEAR(fill(), 2.0f / 3, 0.002f) << "the bar goes on from two thirds";
}

TEST_F(Day, ARestartAtTheDaysEndStartsAFreshDay) {
  Open(R"("minute":0,"second":2)");
  // Slightly more than the 2 s day, because the panel opens a frame after the time is used up.
  StepSeconds(2.1);
  ASSERT_TRUE(Obj("HUD/DayEnd").activeSelf());
  Engine::Instance().Reset();
  Open(R"("minute":0,"second":2)");
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(Obj("HUD/DayEnd").activeSelf());
  // The day's end saved 0, so the clock does not come back at 2 s and end the day again at once.
  EXPECT_LT(day().elapsed(), 0.1);
}

TEST_F(Day, ADayThatLastsNoTimeIsRefusedAtLoadNamingItsFields) {
  // The total decides, not each field alone: the three cases come to 0, -30 and 0 seconds, and the
  // last has a positive minute.
  for (const char* length : {R"("minute":0,"second":0)", R"("minute":-1,"second":30)", R"("minute":1,"second":-60)"}) {
    try {
      Load(DayScene(length));
      ADD_FAILURE() << length << " was loaded";
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("test.json"), std::string::npos) << what;
      EXPECT_NE(what.find("HUD/DayBar"), std::string::npos) << what;
      EXPECT_NE(what.find("'minute' and 'second'"), std::string::npos) << what;
    }
    // Clears whatever the refused load left behind before the next case.
    Engine::Instance().Reset();
  }
}

}  // namespace
}  // namespace grocer
