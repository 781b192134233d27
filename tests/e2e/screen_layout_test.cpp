// The layout check: every state of the interface on every shape of screen, from a tall phone with
// a notch to a landscape window and a tablet. On each, every element the interface draws lies in
// the screen's safe area, every text fits its box, and nothing drawn on a lower layer lies under
// a button of a higher one unless that button's panel is modal over it; no button is covered or
// crowded by another element of its layer, and guidance never covers the HUD. In the store, no
// sign or caption is cut by the screen's side and its buttons lie on the screen. A failure names
// the state, the screen and the elements.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "minigames/minigame_spot.h"
#include "platform/accessibility.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/render/camera_brain.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/ui_element_report.h"
#include "platform/ui/ui_layout.h"
#include "products/product_order.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "ui/day_night.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"

namespace grocer {
namespace {

struct ScreenSize {
  const char* name;
  int width, height;
  ScreenInsets safe;  // a phone's notch and home bar
};

const ScreenSize kScreens[] = {
    {"540x960", 540, 960, {}},
    {"1170x2532", 1170, 2532, {0, 141, 0, 102}},
    {"1280x720", 1280, 720, {}},
    {"2048x1536", 2048, 1536, {}},
};

class ScreenLayoutCheck;

struct ScreenState {
  const char* name;
  std::vector<std::string> keys;                 // saved ints set to 1 before the scene loads
  std::function<void(ScreenLayoutCheck&)> show;  // brings the state on screen
  std::vector<std::string> uncovered = {};       // elements no open panel may cover
};
void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

const std::vector<std::string> kGrownStore = {
    "UpgradeBtnUpgradesButton",       "ContentUnlockCashier",           "ContentUnlockHauler",
    "ContentUnlockButcher",           "UpgradeBtnCashierSpeedButton",   "UpgradeBtnCashierEnergyButton",
    "UpgradeBtnHaulerSpeedButton",    "UpgradeBtnHaulerEnergyButton",   "UpgradeBtnHaulerCapacityButton",
    "UpgradeBtnAttendantSpeedButton", "UpgradeBtnAttendantEnergyButton"};

std::vector<std::string> WithMeter() {
  std::vector<std::string> keys = kGrownStore;
  keys.push_back("PopularityOpen");
  return keys;
}
const std::vector<std::string> kGrownStoreWithMeter = WithMeter();

// One drawn element, as the check sees it.
struct Element {
  std::string path;
  UILayer layer;
  UIRect rect;  // pixels, y up
  UIRect ink;   // where its text's letters are; empty without a text
  bool interactive = false;
  bool textFits = true;
  std::vector<UIRect> modalOver;    // the rects of the modal panels it belongs to
  std::vector<std::string> within;  // the paths of the elements it is part of, itself first
  std::string piece;                // the HUD piece it belongs to (the element right under its canvas)
  bool PartOf(const Element& other) const {
    return std::find(within.begin(), within.end(), other.path) != within.end();
  }
};

bool Overlap(const UIRect& a, const UIRect& b) {
  UIRect i = a.Intersect(b);
  return i.max.x - i.min.x > 1 && i.max.y - i.min.y > 1;
}

std::string Describe(const UIRect& r) {
  std::ostringstream s;
  s << "[" << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", " << r.max.y << "]";
  return s.str();
}

class ScreenLayoutCheck : public testing::EngineTest, public ::testing::WithParamInterface<ScreenState> {
 public:
  void Open(const std::string& path) {
    Obj(path).SetActive(true);
    Step();
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Obj(path).GetComponent<Button>()->Click()) << path;
    StepSeconds(0.5);
  }
  void OpenUpgrades(const std::string& tab) {
    UIManager::Instance()->ActiveUpgradePanel();
    StepSeconds(0.5);
    Click("HUD/UpgradePanel/Tabs/" + tab + "Tab");
  }
  void PlayMinigame(const std::string& spot) {
    Obj(spot).SetActive(true);
    Obj(spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5);
  }
  void Step(int frames = 1) { EngineTest::Step(frames); }
  void StepSeconds(double s) { EngineTest::StepSeconds(s); }

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    for (const std::string& key : GetParam().keys) PlayerPrefs::SetInt(key, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    GetParam().show(*this);
  }
  void TearDown() override {
    Accessibility::Reset();
    EngineTest::TearDown();
  }

  std::vector<Element> Elements(const ScreenSize& screen) {
    ScreenArea::SetSafeInsets(screen.safe);
    Input::SetScreenSize(screen.width, screen.height);
    Step();  // what follows the screen's shape (the camera) settles
    std::vector<UINode> nodes = UILayout::BuildForScreen();
    std::vector<Element> out;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const UINode& node = nodes[i];
      std::optional<UIElementReport> report = UIElementReport::Of(node, screen.height);
      if (!report) continue;
      Element e{node.object->transform().Path(), node.layer, node.ScreenBounds(), {}, false, report->textFits, {}};
      if (report->hasText) {
        // Letters want a little air around them: a hundredth of the screen's short side.
        e.ink = UIElementReport::TextInk(node);
        const float air = 0.01f * static_cast<float>(std::min(screen.width, screen.height));
        e.ink.min -= glm::vec2(air);
        e.ink.max += glm::vec2(air);
      }
      if (node.clipped) e.rect = e.rect.Intersect(node.clip);
      auto* button = node.object->GetComponent<Button>();
      e.interactive =
          button && button->enabled() && button->IsInteractable() && node.interactable && node.blocksRaycasts;
      for (int p = static_cast<int>(i); p >= 0; p = nodes[static_cast<size_t>(p)].parent) {
        if (nodes[static_cast<size_t>(p)].modal) e.modalOver.push_back(nodes[static_cast<size_t>(p)].ScreenBounds());
        e.within.push_back(nodes[static_cast<size_t>(p)].object->transform().Path());
      }
      if (e.within.size() >= 2) e.piece = e.within[e.within.size() - 2];
      out.push_back(std::move(e));
    }
    return out;
  }
};

TEST_P(ScreenLayoutCheck, EveryElementFitsTheScreenAndNothingCoversAButton) {
  const std::string state = GetParam().name;
  for (const ScreenSize& screen : kScreens) {
    const std::string where = state + " at " + screen.name + ": ";
    std::vector<Element> elements = Elements(screen);
    const UIRect safe = ScreenArea::Safe(screen.width, screen.height);
    const CameraBrain* brain = CameraBrain::main();
    const bool storeView = brain && brain->ActiveVirtualCamera() &&
                           brain->ActiveVirtualCamera()->transform().Path() == "Cameras/PlayerCamera";
    for (const Element& e : elements) {
      EXPECT_TRUE(e.textFits) << where << e.path << "'s text does not fit its box";
      if (e.layer < UILayer::Hud) {
        // The store's own signs may leave the view as the player walks away; the store's camera
        // frames the rows around the player so that no sign there is cut at the screen's side.
        if (!storeView) continue;
        const bool across = e.rect.max.x > safe.min.x + 0.5f && e.rect.min.x < safe.max.x - 0.5f &&
                            e.rect.max.y > safe.min.y && e.rect.min.y < safe.max.y;
        const bool cut = e.rect.min.x < safe.min.x - 0.5f || e.rect.max.x > safe.max.x + 0.5f;
        EXPECT_FALSE(across && cut) << where << e.path << " " << Describe(e.rect) << " is cut by the side of "
                                    << Describe(safe);
        if (e.interactive) EXPECT_TRUE(across && !cut) << where << "the store's button " << e.path << " is off screen";
        continue;
      }
      const bool inside = e.rect.min.x >= safe.min.x - 0.5f && e.rect.min.y >= safe.min.y - 0.5f &&
                          e.rect.max.x <= safe.max.x + 0.5f && e.rect.max.y <= safe.max.y + 0.5f;
      EXPECT_TRUE(inside) << where << e.path << " " << Describe(e.rect) << " leaves the safe area " << Describe(safe);
    }
    for (size_t b = 0; b < elements.size(); ++b) {
      const Element& button = elements[b];
      if (!button.interactive || button.layer < UILayer::Hud) continue;
      // Within a layer, what is drawn later is on top: nothing but the button's own parts may cover it.
      for (size_t a = b + 1; a < elements.size(); ++a)
        if (elements[a].layer == button.layer && !elements[a].PartOf(button) && Overlap(elements[a].rect, button.rect))
          ADD_FAILURE() << where << elements[a].path << " is drawn over the button " << button.path;
      // Letters of another element on the button, drawn before or after it, jam against it.
      for (const Element& text : elements)
        if (text.layer == button.layer && !text.PartOf(button) && !button.PartOf(text) &&
            Overlap(text.ink, button.rect))
          ADD_FAILURE() << where << "the text of " << text.path << " runs into the button " << button.path;
    }
    // The HUD's pieces (the balance, the meter, the day bar, the buttons) stand apart.
    for (size_t a = 0; a < elements.size(); ++a)
      for (size_t b = a + 1; b < elements.size(); ++b) {
        const Element& one = elements[a];
        const Element& other = elements[b];
        if (one.layer == UILayer::Hud && other.layer == UILayer::Hud && one.piece != other.piece &&
            Overlap(one.rect, other.rect))
          ADD_FAILURE() << where << one.path << " and " << other.path << " overlap";
      }
    // Guidance (the quest panel, a warning) speaks over the store, never over the HUD's own
    // pieces nor over another piece of guidance.
    for (const Element& note : elements) {
      if (note.layer != UILayer::Guidance) continue;
      for (const Element& other : elements)
        if ((other.layer == UILayer::Hud || (other.layer == UILayer::Guidance && other.piece != note.piece)) &&
            Overlap(note.rect, other.rect))
          ADD_FAILURE() << where << note.path << " covers " << other.path;
    }
    // What a panel must leave in view (the balance, the button that closes it) stays uncovered.
    for (const std::string& path : GetParam().uncovered) {
      auto kept = std::find_if(elements.begin(), elements.end(), [&](const Element& e) { return e.path == path; });
      if (kept == elements.end()) {
        ADD_FAILURE() << where << path << " is not shown";
        continue;
      }
      auto covering = std::find_if(elements.begin(), elements.end(), [&](const Element& e) {
        return e.layer > kept->layer && !e.modalOver.empty() && Overlap(e.modalOver.back(), kept->rect);
      });
      if (covering != elements.end()) ADD_FAILURE() << where << "the panel " << covering->path << " covers " << path;
    }
    for (const Element& top : elements) {
      if (!top.interactive) continue;
      for (const Element& below : elements) {
        if (below.layer < UILayer::Hud || below.layer >= top.layer || !Overlap(below.rect, top.rect)) continue;
        bool modal = false;
        for (const UIRect& m : top.modalOver) modal = modal || Overlap(m, below.rect);
        EXPECT_TRUE(modal) << where << below.path << " (" << UILayerName(below.layer) << ") lies under the button "
                           << top.path << " (" << UILayerName(top.layer) << ")";
      }
    }
  }
}

const char* kUpgrades = "UpgradeBtnUpgradesButton";
// The open upgrade panel leaves the balance readable and the button that closes it reachable.
const std::vector<std::string> kUpgradePanelLeaves = {"HUD/Balance", "HUD/UpgradesButton"};

INSTANTIATE_TEST_SUITE_P(
    States, ScreenLayoutCheck,
    ::testing::Values(
        ScreenState{"fresh HUD", {}, [](ScreenLayoutCheck&) {}},
        ScreenState{"a grown store's HUD", kGrownStoreWithMeter, [](ScreenLayoutCheck&) {}},
        ScreenState{"the order board open",
                    {},
                    [](ScreenLayoutCheck& t) {
                      ProductOrder::Instance()->OpenProducts();
                      t.StepSeconds(1);
                    }},
        ScreenState{"player tab on a quest",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) { t.OpenUpgrades("Player"); },
                    kUpgradePanelLeaves},
        ScreenState{"products tab on a quest",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) { t.OpenUpgrades("Products"); },
                    kUpgradePanelLeaves},
        ScreenState{"staff tab on a quest", kGrownStoreWithMeter, [](ScreenLayoutCheck& t) { t.OpenUpgrades("Staff"); },
                    kUpgradePanelLeaves},
        ScreenState{"settings", {kUpgrades}, [](ScreenLayoutCheck& t) { t.Click("HUD/Settings/Gear"); }},
        ScreenState{"skateboard offer", {}, [](ScreenLayoutCheck& t) { t.Open("HUD/OfferPanels/SkatePanel"); }},
        ScreenState{"cash offer", {}, [](ScreenLayoutCheck& t) { t.Open("HUD/OfferPanels/MoneyPanel"); }},
        ScreenState{"day end", {kUpgrades}, [](ScreenLayoutCheck& t) { t.Open("HUD/DayEnd"); }},
        ScreenState{"an advert coming on a quest", kGrownStoreWithMeter,
                    [](ScreenLayoutCheck& t) { t.Open("HUD/AdWarning"); }},
        ScreenState{
            "sort puzzle", {}, [](ScreenLayoutCheck& t) { t.PlayMinigame("Store/Stage0/MinigameSpots/SortSpot"); }},
        ScreenState{"till",
                    {"CheckOutZone_0Stage0CheckOut"},
                    [](ScreenLayoutCheck& t) { t.PlayMinigame("Store/Stage0/TillArea/MinigameSpot"); }},
        ScreenState{
            "shelf game",
            {"ShelveZone_VegetableStage0Shelves"},
            [](ScreenLayoutCheck& t) { t.PlayMinigame("Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot"); }},
        ScreenState{
            "vacuum", {}, [](ScreenLayoutCheck& t) { t.PlayMinigame("Store/Stage0/MinigameSpots/VacuumSpot"); }},
        ScreenState{"banner",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) {
                      AdsProvider::Current().ShowBanner();
                      t.Step(2);
                    }},
        ScreenState{"interstitial",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) {
                      AdsProvider::Current().ShowInterstitial("Interstitial");
                      t.Step(2);
                    }},
        ScreenState{"rewarded video",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) {
                      AdsProvider::Current().ShowRewardedVideo("Megaphone-Reward");
                      t.Step(2);
                    }},
        ScreenState{"larger text",
                    {kUpgrades},
                    [](ScreenLayoutCheck& t) {
                      t.Click("HUD/Settings/Gear");
                      t.Click("HUD/Settings/Panel/LargeText");
                    }},
        ScreenState{"larger text on the staff tab", kGrownStore,
                    [](ScreenLayoutCheck& t) {
                      Accessibility::textScale = Accessibility::kLargeTextScale;
                      t.OpenUpgrades("Staff");
                    },
                    kUpgradePanelLeaves}),
    [](const ::testing::TestParamInfo<ScreenState>& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
