// The till's words sit where they belong: in the drawer's view, where change is given back,
// "GIVE BACK" heads its two buttons instead of lying across them. On a tall phone the first view
// leans over the counter: the customer and the drawer with its buttons fill the screen's height
// rather than a band across its middle.
#include <gtest/gtest.h>

#include <algorithm>

#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_element_report.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct ScreenBox {
  glm::vec2 min{1e9f}, max{-1e9f};
  void Add(const glm::vec3& p) {
    min = glm::min(min, glm::vec2(p));
    max = glm::max(max, glm::vec2(p));
  }
  bool Overlaps(const ScreenBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

class TillLayout : public testing::EngineTest {
 protected:
  // Where a flat box of `w` by `h` local units around `object` lands on the screen.
  ScreenBox Box(const std::string& object, float w, float h) {
    Transform& t = Obj(object).transform();
    ScreenBox box;
    for (float x : {-w / 2, w / 2})
      for (float y : {-h / 2, h / 2}) box.Add(Camera::main()->WorldToScreenPoint(t.TransformPoint({x, y, 0})));
    return box;
  }
  // A give-back button's disc (radius 0.06, seen from any side).
  ScreenBox Disc(const std::string& object) {
    const glm::vec3 c = Obj(object).transform().position();
    ScreenBox box;
    for (float dx : {-0.06f, 0.06f})
      for (float dz : {-0.06f, 0.06f})
        for (float dy : {-0.015f, 0.015f}) box.Add(Camera::main()->WorldToScreenPoint(c + glm::vec3(dx, dy, dz)));
    return box;
  }

  void OpenTill() {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    const std::string spot = "Store/Stage0/TillArea/MinigameSpot";
    Obj(spot).SetActive(true);
    Obj(spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5);
  }
  // Where the shapes drawn under `root` land on the screen; with `topOnly`, only their top faces
  // (a tray sunk into the counter shows no more).
  ScreenBox Shapes(const std::string& root, bool topOnly = false) {
    ScreenBox box;
    for (MeshRenderer* mesh : Obj(root).GetComponentsInChildren<MeshRenderer>())
      for (int i = 0; i < 8; ++i) {
        if (topOnly && !((i >> 1) & 1)) continue;
        const glm::vec3 corner((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f);
        box.Add(
            Camera::main()->WorldToScreenPoint(mesh->transform().TransformPoint(mesh->center + corner * mesh->size)));
      }
    return box;
  }
};

TEST_F(TillLayout, OnATallPhoneTheFirstViewFillsTheScreensHeight) {
  OpenTill();
  for (auto [w, h] : {std::pair{1170, 2532}, std::pair{1080, 2520}}) {
    Input::SetScreenSize(w, h);
    Step(3);
    ScreenBox seen = Shapes("Register/CashRegister/Customers");
    const ScreenBox till = Shapes("Register/CashRegister/Till");
    seen.Add(glm::vec3(till.min, 0));
    seen.Add(glm::vec3(till.max, 0));
    EXPECT_GE(seen.max.y - seen.min.y, 0.5f * static_cast<float>(h)) << "at " << w << "x" << h;
  }
}

// "GIVE BACK" stands upright toward the camera, whatever its turn on the counter: the room it
// needs is on the screen, between the drawer's tray behind it and the two buttons it heads, in
// the first view and in the drawer's.
TEST_F(TillLayout, GiveBackIsWrittenClearOfTheTrayAndItsButtons) {
  OpenTill();
  const std::string till = "Register/CashRegister/Till/";
  const std::pair<int, int> screens[] = {{540, 960}, {1280, 720}, {1170, 2532}, {2048, 1536}};
  for (const char* view : {"NormalCam", "CashCam"}) {
    Obj(std::string("Register/CashRegister/Cameras/") + view).SetActive(true);
    StepSeconds(2);
    for (auto [width, height] : screens) {
      Input::SetScreenSize(width, height);
      Step(3);
      const std::vector<UINode> nodes = UILayout::BuildForScreen();
      const int caption = UILayout::Find(nodes, Obj(till + "ReturnCaption/Text"));
      ASSERT_GE(caption, 0);
      const UIRect ink = UIElementReport::TextInk(nodes[static_cast<size_t>(caption)]);
      const float air = 0.005f * static_cast<float>(std::min(width, height));
      ScreenBox words;
      words.Add({ink.min - glm::vec2(air), 0});
      words.Add({ink.max + glm::vec2(air), 0});
      for (auto [part, sunk] :
           {std::pair{"Drawer/Tray", true}, {"ReturnBill/Button", false}, {"ReturnCoin/Button", false}})
        EXPECT_FALSE(words.Overlaps(Shapes(till + part, sunk)))
            << "GIVE BACK touches " << part << " in " << view << " at " << width << "x" << height;
    }
  }
}

}  // namespace
}  // namespace grocer
