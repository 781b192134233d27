// The till's words sit where they belong: in the drawer's view, where change is given back,
// "GIVE BACK" heads its two buttons instead of lying across them. On a tall phone the first view
// leans over the counter: the customer and the drawer with its buttons fill the screen's height
// rather than a band across its middle.
#include <gtest/gtest.h>

#include <algorithm>

#include "minigames/cash_button.h"
#include "minigames/cash_control.h"
#include "minigames/cash_register_control.h"
#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_area.h"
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

// A tall phone as the screens table has it (notch and home bar cut off) and one without.
const struct TallPhone {
  int width, height;
  ScreenInsets safe;
} kTallPhones[] = {{1170, 2532, {0, 141, 0, 102}}, {1080, 2520, {}}};

TEST_F(TillLayout, OnATallPhoneTheFirstViewFillsTheScreensHeight) {
  OpenTill();
  for (const TallPhone& phone : kTallPhones) {
    ScreenArea::SetSafeInsets(phone.safe);
    Input::SetScreenSize(phone.width, phone.height);
    Step(3);
    const std::string where = "at " + std::to_string(phone.width) + "x" + std::to_string(phone.height);
    ScreenBox seen = Shapes("Register/CashRegister/Customers");
    const ScreenBox till = Shapes("Register/CashRegister/Till");
    seen.Add(glm::vec3(till.min, 0));
    seen.Add(glm::vec3(till.max, 0));
    // Under the counter only floor would show: the give-back row stands there, at the bottom.
    for (const UINode& node : UILayout::BuildForScreen())
      if (node.object->transform().Path().rfind("Register/CashRegister/UI/GiveBack", 0) == 0 &&
          UIElementReport::Of(node, phone.height))
        seen.Add(glm::vec3(node.ScreenBounds().min, 0));
    EXPECT_GE(seen.max.y - seen.min.y, 0.5f * static_cast<float>(phone.height)) << where;
    EXPECT_LE(seen.min.y - phone.safe.bottom, 0.08f * static_cast<float>(phone.height))
        << "plain floor under the counter " << where;
  }
  ScreenArea::SetSafeInsets({});
}

// On a tall phone, while change is counted, the three amounts stand by the thumb: over the
// give-back row and under the drawer, instead of over the customer at the top.
TEST_F(TillLayout, OnATallPhoneTheAmountsStandBetweenTheDrawerAndTheGiveBackRow) {
  OpenTill();
  Obj("Register/CashRegister").GetComponent<CashRegisterControl>()->SetCashMiniGame(15);
  StepSeconds(2);
  for (const TallPhone& phone : kTallPhones) {
    ScreenArea::SetSafeInsets(phone.safe);
    Input::SetScreenSize(phone.width, phone.height);
    Step(3);
    const std::vector<UINode> nodes = UILayout::BuildForScreen();
    auto rect = [&](const std::string& object) {
      const int i = UILayout::Find(nodes, Obj("Register/CashRegister/UI/" + object));
      return i < 0 ? UIRect{} : nodes[static_cast<size_t>(i)].ScreenBounds();
    };
    const float drawer = Shapes("Register/CashRegister/Till/Drawer/Tray", true).min.y;
    for (const char* amount : {"Paid", "Change", "Counted"}) {
      EXPECT_GE(rect(amount).min.y, rect("GiveBack").max.y) << amount << " at " << phone.width << "x" << phone.height;
      EXPECT_LE(rect(amount).max.y, drawer) << amount << " at " << phone.width << "x" << phone.height;
    }
  }
  ScreenArea::SetSafeInsets({});
}

// On a tall phone the give-back buttons are on the screen, and only there: the one for bills
// takes back the bill last put on the counter.
TEST_F(TillLayout, OnATallPhoneTheScreensGiveBackButtonsReturnWhatWasCounted) {
  OpenTill();
  Input::SetScreenSize(1080, 2520);
  Obj("Register/CashRegister").GetComponent<CashRegisterControl>()->SetCashMiniGame(15);
  StepSeconds(1);
  EXPECT_FALSE(Obj("Register/CashRegister/Till/ReturnBill").activeInHierarchy()) << "no second BILL on the counter";
  Obj("Register/CashRegister/Till/Drawer/Bill10").GetComponent<CashButton>()->Tap();
  StepSeconds(0.5);
  auto* count = Obj("Register/CashRegister/Till").GetComponent<CashControl>();
  ASSERT_EQ(count->_currentMoney, 10);
  EXPECT_TRUE(Obj("Register/CashRegister/UI/GiveBack/Bill").GetComponent<Button>()->Click());
  StepSeconds(0.5);
  EXPECT_EQ(count->_currentMoney, 0);
  Input::SetScreenSize(540, 960);
  Step(2);
  EXPECT_TRUE(Obj("Register/CashRegister/Till/ReturnBill").activeInHierarchy()) << "on 540x960 it is on the counter";
  EXPECT_FALSE(Obj("Register/CashRegister/UI/GiveBack").activeInHierarchy());
}

// "GIVE BACK" stands upright toward the camera, whatever its turn on the counter: the room it
// needs is on the screen, between the drawer's tray behind it and the two buttons it heads, in
// the first view and in the drawer's (a taller phone has the row on the screen instead).
TEST_F(TillLayout, GiveBackIsWrittenClearOfTheTrayAndItsButtons) {
  OpenTill();
  const std::string till = "Register/CashRegister/Till/";
  const std::pair<int, int> screens[] = {{540, 960}, {1280, 720}, {1080, 1920}, {2048, 1536}};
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
