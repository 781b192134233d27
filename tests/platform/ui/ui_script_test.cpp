// The interface in a headless run of the game: a scripted tap on a button runs its scene calls,
// "click" presses a button by its path, and the state dump shows texts and usable buttons.
#include <gtest/gtest.h>

#include "support/app_runner.h"

namespace grocer {
namespace {

using testing::RunGame;
using testing::TempDir;

const char* kUiScene = R"({ "objects": [
  { "name": "Door", "active": false },
  { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Open", "components": [ { "type": "RectTransform", "sizeDelta": [400, 200] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Door", "call": "SetActive", "arg": true },
                                         { "target": "HUD/Sign", "component": "Text", "call": "SetText", "arg": "Open" } ] } ] },
    { "name": "Sign", "components": [ { "type": "Text", "text": "Closed" } ] },
    { "name": "Locked", "components": [ { "type": "Button", "interactable": false,
        "onClick": [ { "target": "HUD/Sign", "component": "Text", "call": "SetText", "arg": "Broken in" } ] } ] } ] } ] })";

const nlohmann::json* FindInDump(const nlohmann::json& state, const std::string& path) {
  for (const auto& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(UIScriptTest, TapAndClickPressButtonsInAHeadlessRun) {
  TempDir dir("ui-script");
  std::string scene = dir.File("scene.json", kUiScene);
  std::string script = dir.File("play.txt", "tap 0.5 0.5\nframes 2\nclick HUD/Locked\nframes 1\n");
  auto run = RunGame({"--headless", "--save-dir", dir.str(), "--scene", scene, "--script", script, "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  ASSERT_TRUE(FindInDump(state, "Door"));
  EXPECT_EQ((*FindInDump(state, "Door"))["active"], true) << "the tap reached the button";
  EXPECT_EQ((*FindInDump(state, "HUD/Sign"))["text"], "Open") << "the locked button did not click";
  EXPECT_EQ((*FindInDump(state, "HUD/Open"))["interactable"], true);
  EXPECT_EQ((*FindInDump(state, "HUD/Locked"))["interactable"], false);
  EXPECT_NE(run.out.find("cannot be used"), std::string::npos) << run.out;
}

TEST(UIScriptTest, ClickOnSomethingThatIsNoButtonFailsTheRun) {
  TempDir dir("ui-script-bad");
  std::string scene = dir.File("scene.json", kUiScene);
  std::string script = dir.File("play.txt", "click HUD/Sign\n");
  auto run = RunGame({"--headless", "--save-dir", dir.str(), "--scene", scene, "--script", script});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("no button at 'HUD/Sign'"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace grocer
