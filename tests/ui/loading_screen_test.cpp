// The loading screen fills its bar over the loading manager's wait and turns its spinner.
#include "ui/loading_screen.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Steps a scene with a two-second loading wait and compares the bar with the share of the wait
// gone.
class Loading : public testing::EngineTest {};

TEST_F(Loading, TheBarFillsOverTheWaitAndTheSpinnerTurns) {
  // The bar is authored at 0.7, so a low first reading proves that the screen itself emptied it.
  Load(R"({"objects":[{"name":"Loading","components":[{"type":"LoadingManager","controlTime":2}]},
    {"name":"Screen","components":[{"type":"Canvas"},{"type":"LoadingScreen","bar":"Screen/Fill","spinner":"Screen/Spin"}],
     "children":[{"name":"Fill","components":[{"type":"Image","fillAmount":0.7}]},{"name":"Spin"}]}]})");
  Step();
  Image& bar = *Obj("Screen/Fill").GetComponent<Image>();
  EXPECT_LT(bar.fillAmount, 0.05f) << "starts empty";
  StepSeconds(1);
  EXPECT_NEAR(bar.fillAmount, 0.5f, 0.02f);
  EXPECT_NE(Obj("Screen/Spin").transform().localRotation(), glm::quat(1, 0, 0, 0));
  // Stops at about 1.9 s, just before the wait runs out.
  StepSeconds(0.9);
  EXPECT_NEAR(bar.fillAmount, 0.95f, 0.02f);
}

}  // namespace
}  // namespace grocer
