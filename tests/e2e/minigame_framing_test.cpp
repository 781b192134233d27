// A mini-game's close-up on a phone taller than 540x960 shows at least as much of its set from
// side to side as on 540x960: a tall screen adds view above and below instead of cutting the
// bills, the shelf or the room's walls at the sides. On every shape of screen, from a 9:21 phone
// to a tablet and a landscape window, the parts a player plays with are wholly in view, and the
// shelf game's products are not hidden behind the shelf's own boards.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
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

// The store with the saved ints `keys` set, its mini-game at `spot` opened and its close-up settled.
class CloseUpTest : public testing::EngineTest {
 protected:
  void Open(const std::string& spot, const std::vector<std::string>& keys) {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    for (const std::string& key : keys) PlayerPrefs::SetInt(key, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    Obj(spot).SetActive(true);
    Obj(spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5);
  }
  void ShowOn(const Screen& screen) {
    Input::SetScreenSize(screen.width, screen.height);
    Step(3);
  }
};

class MinigameFraming : public CloseUpTest, public ::testing::WithParamInterface<Framing> {
 protected:
  void Open() {
    std::vector<std::string> keys;
    if (*GetParam().key) keys.emplace_back(GetParam().key);
    CloseUpTest::Open(GetParam().spot, keys);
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
    ShowOn(screen);
    for (const char* played : GetParam().played)
      for (const glm::vec3& corner : Corners(Obj(played))) {
        const glm::vec3 at = Camera::main()->WorldToScreenPoint(corner);
        const bool inView = at.z > 0 && at.x >= 0 && at.x <= screen.width && at.y >= 0 && at.y <= screen.height;
        EXPECT_TRUE(inView) << played << " leaves the view at " << screen.width << "x" << screen.height << ": (" << at.x
                            << ", " << at.y << ")";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Minigames, MinigameFraming,
                         ::testing::Values(Framing{"Sort", "Store/Stage0/MinigameSpots/SortSpot", "", {}},
                                           Framing{"Till",
                                                   "Store/Stage0/TillArea/MinigameSpot",
                                                   "CheckOutZone_0Stage0CheckOut",
                                                   {"Register/CashRegister/Till", "Register/CashRegister/Customers"}},
                                           Framing{"Shelf",
                                                   "Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot",
                                                   "ShelveZone_VegetableStage0Shelves",
                                                   {"Store/Stage0/ShelveZone_Vegetable/Shelf/Model",
                                                    "ShelfFill/ShelfGame/Crate"}},
                                           Framing{"Vacuum",
                                                   "Store/Stage0/MinigameSpots/VacuumSpot",
                                                   "",
                                                   {"VacuumRoom/Vacuum/Room/WallN", "VacuumRoom/Vacuum/Room/WallS",
                                                    "VacuumRoom/Vacuum/Room/WallE", "VacuumRoom/Vacuum/Room/WallW"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the straight line from `from` to `to` passes through the box `mesh` draws (a rounded
// box taken as its bounding box).
bool CrossesBox(const MeshRenderer& mesh, const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = mesh.transform().InverseTransformPoint(from) - mesh.center;
  const glm::vec3 b = mesh.transform().InverseTransformPoint(to) - mesh.center;
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = mesh.size[axis] / 2, d = b[axis] - a[axis];
    if (std::abs(d) < 1e-6f) {
      if (std::abs(a[axis]) > half) return false;
      continue;
    }
    float t0 = (-half - a[axis]) / d, t1 = (half - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter < leave;
}

// The shelf game on a full shelf: from the close-up's camera every product is seen whole, none
// of it behind the board above, that board's price strip or the crate in front (only its foot,
// where it stands on its own board, may hide). The game opens at the first shop's vegetables;
// every other shelf of the same build, seen from the same place in front of it, must show its
// products as whole.
struct ShelfView {
  const char* name;
  const char* shelf;
  int stage;           // the store stage open
  const char* bought;  // saved key of the shelf's purchase zone
  const char* slots;   // saved keys of its slots, without the slot number
  int slotCount;
};
void PrintTo(const ShelfView& v, std::ostream* os) { *os << v.name; }

class ShelfGameView : public CloseUpTest, public ::testing::WithParamInterface<ShelfView> {};

TEST_P(ShelfGameView, EveryProductOnTheFullShelfIsSeenWhole) {
  const std::string game = "Store/Stage0/ShelveZone_Vegetable/Shelf", shelf = GetParam().shelf;
  std::vector<std::string> keys = {"ShelveZone_VegetableStage0Shelves", GetParam().bought};
  for (int slot = 0; slot < GetParam().slotCount; ++slot) keys.push_back(GetParam().slots + std::to_string(slot));
  PlayerPrefs::SetInt("NavmeshLevel", GetParam().stage);
  Open(game + "/MinigameSpot", keys);
  // From the game's shelf to this one, keeping the place in front of it.
  Transform &from = Obj(game).transform(), &to = Obj(shelf).transform();
  auto here = [&](const glm::vec3& p) { return to.TransformPoint(from.InverseTransformPoint(p)); };
  auto atGame = [&](const glm::vec3& p) { return from.TransformPoint(to.InverseTransformPoint(p)); };
  const std::vector<MeshRenderer*> boards = Obj(shelf + "/Model").GetComponentsInChildren<MeshRenderer>();
  const std::vector<MeshRenderer*> crate = Obj("ShelfFill/ShelfGame/Crate").GetComponentsInChildren<MeshRenderer>();
  auto blocked = [&](const glm::vec3& eye, const glm::vec3& point) {
    for (MeshRenderer* part : boards)
      if (part->gameObject().activeInHierarchy() && CrossesBox(*part, eye, point)) return true;
    for (MeshRenderer* part : crate)
      if (part->gameObject().activeInHierarchy() && CrossesBox(*part, atGame(eye), atGame(point))) return true;
    return false;
  };
  for (const Screen& screen : kCloseUpScreens) {
    ShowOn(screen);
    const glm::vec3 eye = here(Camera::main()->transform().position());
    for (Transform* product : Obj(shelf + "/Products").transform().children()) {
      ASSERT_TRUE(product->gameObject().activeInHierarchy()) << product->gameObject().name << " is stocked";
      const float foot = product->position().y + 0.04f;
      int hidden = 0;
      // Points all over each of the product's round shapes, those turned to the camera.
      for (MeshRenderer* shape : product->gameObject().GetComponentsInChildren<MeshRenderer>())
        for (int lat = 1; lat < 12; ++lat)
          for (int lon = 0; lon < 24; ++lon) {
            const float up = glm::pi<float>() * static_cast<float>(lat) / 12,
                        round = glm::two_pi<float>() * static_cast<float>(lon) / 24;
            const glm::vec3 dir(std::sin(up) * std::cos(round), std::cos(up), std::sin(up) * std::sin(round));
            const glm::vec3 point = shape->transform().TransformPoint(shape->center + dir * shape->size / 2.0f);
            const glm::vec3 outward = glm::normalize(point - shape->transform().TransformPoint(shape->center));
            if (point.y < foot || glm::dot(outward, eye - point) <= 0) continue;
            if (blocked(eye, point)) ++hidden;
          }
      EXPECT_EQ(hidden, 0) << product->gameObject().name << " is partly hidden at " << screen.width << "x"
                           << screen.height;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shelves, ShelfGameView,
                         ::testing::Values(ShelfView{"FirstShopVegetables", "Store/Stage0/ShelveZone_Vegetable/Shelf",
                                                     0, "ShelveZone_VegetableStage0Shelves",
                                                     "BaseItemListShelveZone_VegetableShelfVegetable", 8},
                                           ShelfView{"BackHallChicken", "Store/Stage3/ShelveZone_Chicken/Shelf", 3,
                                                     "ShelveZone_ChickenStage3Shelves",
                                                     "BaseItemListShelveZone_ChickenShelfChicken", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
