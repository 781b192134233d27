// Cleaning in the real store, played headless from a fresh save: the developer key switches dirt
// on, the shopkeeper takes the mop from its stand, mops the first spot clean and popularity rises.
#include <gtest/gtest.h>

#include "support/app_runner.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::DumpedObject;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

// One scripted run yields three dumps: after the D key, at the mop stand and after the strokes.
// The test reads saved prefs and live objects from them, so the stored dirt value and the scene
// must agree. The strokes first move down and right to the edge of the spot, then make four
// sideways sweeps of 0.5, alternating left and right, each after a step up of 0.12.
const char* kMopping =
    "wait 5.5\n"
    "key D\n"
    "dump\n"
    "walkto Store/Stage0/MopStand\n"
    "wait 1.5\n"
    "dump\n"
    "# back and forth over the first spot\n"
    "walkto Store/Stage0/Dirt/DirtSpotA\n"
    "joystick 0 -1\nwait 0.2\n"
    "joystick 1 0\nwait 0.3\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\n"
    "joystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\n"
    "joystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "release\nwait 0.5\n"
    "dump\n";

TEST(CleaningGame, TheDeveloperKeyDirtiesTheFirstSpotAndTheMopCleansIt) {
  TempDir save("mopping");
  AppRun run = RunGame({"--headless", "--script", save.File("mop.txt", kMopping), "--save-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 3u) << run.out;
  // The names follow the order of the script's dump commands, so a dump added or moved there must
  // be matched here.
  const json &unlocked = d[0], &holding = d[1], &mopped = d[2];

  EXPECT_EQ(Pref(unlocked, "UnlockDirtDirtController"), 1);
  EXPECT_FLOAT_EQ(Pref(unlocked, "DirtSpotA0DirtyValue").get<float>(), 1);
  EXPECT_TRUE(DumpedObject(unlocked, "Store/Stage0/Dirt/DirtSpotA")["dirt"]["cleanable"].get<bool>());
  EXPECT_NE(Pref(unlocked, "SelectedArea"), 0) << "another spot collects now";

  // The carried mop and the hanging one are separate objects, and taking it must swap which is
  // active.
  EXPECT_TRUE(DumpedObject(holding, "Player/Mop")["active"].get<bool>()) << "taken from the stand";
  EXPECT_FALSE(DumpedObject(holding, "Store/Stage0/MopStand/HangingMop")["active"].get<bool>());

  EXPECT_FLOAT_EQ(Pref(mopped, "DirtSpotA0DirtyValue").get<float>(), 0);
  EXPECT_FALSE(DumpedObject(mopped, "Store/Stage0/Dirt/DirtSpotA")["dirt"]["cleanable"].get<bool>());
  // The expected value is 51.2, so a gain counted twice, 52.4, would fail.
  EXPECT_NEAR(Pref(mopped, "Popularity").get<float>(), 50 + 1.2f, 1e-3f);
}

}  // namespace
}  // namespace grocer
