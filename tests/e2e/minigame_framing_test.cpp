// A mini-game's close-up on a phone taller than 540x960 shows at least as much of its set from
// side to side as on 540x960: a tall screen adds view above and below instead of cutting the
// bills, the shelf or the room's walls at the sides.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct Framing {
  const char* name;
  const char* spot;
  const char* key;  // saved int that puts the mini-game's spot in the store; empty: none needed
};
void PrintTo(const Framing& f, std::ostream* os) { *os << f.name; }

class MinigameFraming : public testing::EngineTest, public ::testing::WithParamInterface<Framing> {
 protected:
  // Degrees across the screen the main camera sees at this screen size.
  float WidthSeen(int width, int height) {
    Input::SetScreenSize(width, height);
    Step(3);
    Camera* camera = Camera::main();
    EXPECT_NE(camera, nullptr);
    if (!camera) return 0;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return glm::degrees(2 * std::atan(std::tan(glm::radians(camera->fieldOfView) / 2) * aspect));
  }
};

TEST_P(MinigameFraming, ATallerPhoneSeesAtLeastAsWideAsTheReferenceOne) {
  AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
  Input::SetScreenSize(540, 960);
  if (*GetParam().key) PlayerPrefs::SetInt(GetParam().key, 1);
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  StepSeconds(0.3);
  Obj(GetParam().spot).SetActive(true);
  Obj(GetParam().spot).GetComponent<MinigameSpot>()->onFill.Invoke();
  StepSeconds(3.5);
  const float reference = WidthSeen(540, 960);
  for (auto [w, h] : {std::pair{1170, 2532}, std::pair{720, 1600}})
    EXPECT_GE(WidthSeen(w, h), reference - 0.5f) << w << "x" << h;
}

INSTANTIATE_TEST_SUITE_P(Minigames, MinigameFraming,
                         ::testing::Values(Framing{"Sort", "Store/Stage0/MinigameSpots/SortSpot", ""},
                                           Framing{"Till", "Store/Stage0/TillArea/MinigameSpot",
                                                   "CheckOutZone_0Stage0CheckOut"},
                                           Framing{"Shelf", "Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot",
                                                   "ShelveZone_VegetableStage0Shelves"},
                                           Framing{"Vacuum", "Store/Stage0/MinigameSpots/VacuumSpot", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
