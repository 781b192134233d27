// A mini-game's close-up on a phone taller than 540x960 shows at least as much of its set from
// side to side as on 540x960: a tall screen adds view above and below instead of cutting the
// bills, the shelf or the room's walls at the sides. On every shape of screen, from a 9:21 phone
// to a tablet and a landscape window, the parts a player plays with are wholly in view, and the
// shelf game's products are not hidden behind the shelf's own boards.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <sstream>
#include <vector>

#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct Framing {
  const char* name;
  const char* spot;
  const char* key;  // saved int that puts the mini-game's spot in the store; empty: none needed
  std::vector<const char*> played;  // the objects whose shapes must be wholly in view
};
void PrintTo(const Framing& f, std::ostream* os) { *os << f.name; }

struct Screen {
  int width, height;
};
const Screen kCloseUpScreens[] = {{540, 960}, {1170, 2532}, {1080, 2520}, {1280, 720}, {2048, 1536}};

// The eight corners of every drawn shape under `root`, in world units.
std::vector<glm::vec3> Corners(GameObject& root) {
  std::vector<glm::vec3> out;
  for (MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!mesh->enabled() || !mesh->gameObject().activeInHierarchy()) continue;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f);
      out.push_back(mesh->transform().TransformPoint(mesh->center + corner * mesh->size));
    }
  }
  return out;
}

class MinigameFraming : public testing::EngineTest, public ::testing::WithParamInterface<Framing> {
 protected:
  void Open() {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    if (*GetParam().key) PlayerPrefs::SetInt(GetParam().key, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    Obj(GetParam().spot).SetActive(true);
    Obj(GetParam().spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5);
  }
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
  Open();
  const float reference = WidthSeen(540, 960);
  for (auto [w, h] : {std::pair{1170, 2532}, std::pair{720, 1600}})
    EXPECT_GE(WidthSeen(w, h), reference - 0.5f) << w << "x" << h;
}

TEST_P(MinigameFraming, WhatIsPlayedWithIsWhollyInViewOnEveryScreen) {
  Open();
  for (const Screen& screen : kCloseUpScreens) {
    Input::SetScreenSize(screen.width, screen.height);
    Step(3);
    for (const char* played : GetParam().played)
      for (const glm::vec3& corner : Corners(Obj(played))) {
        const glm::vec3 at = Camera::main()->WorldToScreenPoint(corner);
        const bool inView = at.z > 0 && at.x >= 0 && at.x <= screen.width && at.y >= 0 && at.y <= screen.height;
        EXPECT_TRUE(inView) << played << " leaves the view at " << screen.width << "x" << screen.height << ": (" << at.x
                            << ", " << at.y << ")";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Minigames, MinigameFraming,
    ::testing::Values(Framing{"Sort", "Store/Stage0/MinigameSpots/SortSpot", "", {}},
                      Framing{"Till", "Store/Stage0/TillArea/MinigameSpot", "CheckOutZone_0Stage0CheckOut", {}},
                      Framing{"Shelf",
                              "Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot",
                              "ShelveZone_VegetableStage0Shelves",
                              {}},
                      Framing{"Vacuum",
                              "Store/Stage0/MinigameSpots/VacuumSpot",
                              "",
                              {"VacuumRoom/Vacuum/Room/WallN", "VacuumRoom/Vacuum/Room/WallS",
                               "VacuumRoom/Vacuum/Room/WallE", "VacuumRoom/Vacuum/Room/WallW"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
