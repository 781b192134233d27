// The card the window shows while the player is in another window: over everything, and gone
// again when the player comes back.
#include "platform/pause_overlay.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class Paused : public testing::EngineTest {};

TEST_F(Paused, TheCardCoversTheGameUntilTheWindowIsBack) {
  Load(R"({"objects":[{"name":"HUD","components":[{"type":"Canvas","sortingOrder":1000}]}]})");
  PauseOverlay::Show();
  PauseOverlay::Show();  // once only
  int overlays = 0;
  for (GameObject* root : scene().roots()) overlays += root->name == "PausedOverlay";
  EXPECT_EQ(overlays, 1);
  EXPECT_GT(Obj("PausedOverlay").GetComponent<Canvas>()->sortingOrder, 1000) << "above the adverts too";
  EXPECT_EQ(Obj("PausedOverlay/Dim/Card/Title").GetComponent<Text>()->text, "Paused");
  PauseOverlay::Hide();
  Step();
  EXPECT_FALSE(PauseOverlay::Shown());
  EXPECT_EQ(scene().Find("PausedOverlay"), nullptr);
}

}  // namespace
}  // namespace grocer
