// The interface's layers in the real game: what is drawn over what, and who gets the touch. An
// open panel is modal over the quest panel, and a shown advert banner lifts the HUD above it.
#include <gtest/gtest.h>

#include "platform/ads/ads_provider.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "quests/quest_manager.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace grocer {
namespace {

class ScreenLayers : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    PlayerPrefs::SetInt("UpgradeBtnUpgradesButton", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.5);
  }
  const UINode& Node(const std::vector<UINode>& nodes, const std::string& path) {
    int i = UILayout::Find(nodes, Obj(path));
    if (i < 0) throw std::runtime_error(path + " is not laid out");
    return nodes[static_cast<size_t>(i)];
  }
  // The path of the element a touch at `at` lands on, "" when it reaches the store.
  std::string Hit(glm::vec2 at) {
    std::vector<UINode> nodes = UILayout::BuildForScreen();
    UIHit hit = UIInput::Raycast(nodes, at);
    return hit.node < 0 ? "" : nodes[static_cast<size_t>(hit.node)].object->transform().Path();
  }
};

TEST_F(ScreenLayers, AnOpenPanelIsDrawnOverTheQuestPanelWhichStepsAsideAndTheTapsOnItGoToThePanel) {
  ASSERT_TRUE(Obj("HUD/Mission").activeInHierarchy()) << "a fresh store starts on a quest";
  std::vector<UINode> closed = UILayout::BuildForScreen();
  const glm::vec2 onQuest = Node(closed, "HUD/Mission").ScreenBounds().center();
  EXPECT_EQ(Hit(onQuest), "") << "a closed panel lets the tap through to the store";

  UIManager::Instance()->ActiveUpgradePanel();
  StepSeconds(0.5);
  std::vector<UINode> open = UILayout::BuildForScreen();
  const UINode& panel = Node(open, "HUD/UpgradePanel");
  const UINode& quest = Node(open, "HUD/Mission");
  ASSERT_TRUE(panel.ScreenBounds().Contains(onQuest)) << "the panel covers the quest panel";
  EXPECT_EQ(quest.layer, UILayer::Guidance);
  EXPECT_EQ(panel.layer, UILayer::Panels);
  EXPECT_LT(UILayout::Find(open, Obj("HUD/Mission")), UILayout::Find(open, Obj("HUD/UpgradePanel/Header")))
      << "the quest panel is drawn first, under the panel's header";
  EXPECT_EQ(Hit(onQuest).rfind("HUD/UpgradePanel", 0), 0u) << Hit(onQuest);
  EXPECT_EQ(quest.alpha, 0) << "the quest panel steps aside while the panel is open";
  UIManager::Instance()->ActiveUpgradePanel();
  StepSeconds(0.5);
  EXPECT_GT(Node(UILayout::BuildForScreen(), "HUD/Mission").alpha, 0) << "and comes back when it closes";
}

TEST_F(ScreenLayers, AShownBannerLiftsTheUpgradesButtonAboveItsStrip) {
  auto bottomOf = [&](const std::string& path) { return Node(UILayout::BuildForScreen(), path).ScreenBounds().min.y; };
  const float before = bottomOf("HUD/UpgradesButton");
  AdsProvider::Current().ShowBanner();
  Step(2);
  GameObject* banner = scene().Find("AdsBanner/Strip");
  ASSERT_NE(banner, nullptr);
  std::vector<UINode> nodes = UILayout::BuildForScreen();
  const float stripTop = Node(nodes, "AdsBanner/Strip").ScreenBounds().max.y;
  EXPECT_EQ(Node(nodes, "AdsBanner/Strip").layer, UILayer::Adverts);
  EXPECT_GE(bottomOf("HUD/UpgradesButton"), stripTop) << "the button stands above the banner";
  EXPECT_GT(bottomOf("HUD/UpgradesButton"), before);
  AdsProvider::Current().HideBanner();
  Step(2);
  EXPECT_FLOAT_EQ(bottomOf("HUD/UpgradesButton"), before) << "and comes down again when the banner goes";
}

// On a landscape screen the quest panel moves to the top left: the row of signs it points the
// player to stays in view.
TEST_F(ScreenLayers, OnALandscapeScreenTheQuestPanelLeavesTheSignsInView) {
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2048, 1536)}) {
    Input::SetScreenSize(size.x, size.y);
    Step();
    std::vector<UINode> nodes = UILayout::BuildForScreen();
    const UIRect quest = Node(nodes, "HUD/Mission").ScreenBounds();
    EXPECT_LT(quest.max.x, size.x / 2.0f) << "at the left, at " << size.x << "x" << size.y;
    int signs = 0;
    for (const UINode& node : nodes) {
      if (node.layer != UILayer::World || node.object->name != "Back") continue;
      UIRect sign = node.ScreenBounds(), both = sign.Intersect(quest);
      if (sign.max.x < 0 || sign.min.x > size.x || sign.max.y < 0 || sign.min.y > size.y) continue;
      ++signs;
      EXPECT_FALSE(both.max.x > both.min.x && both.max.y > both.min.y)
          << node.object->transform().Path() << " is under the quest panel at " << size.x << "x" << size.y;
    }
    EXPECT_GE(signs, 4);
  }
}

// On a landscape screen the UPGRADES button, with the advert warning above it, stands in the
// bottom right corner instead of over the middle of the store's front: the signs and the rings'
// captions there stay in view, with the advert banner and without it.
TEST_F(ScreenLayers, OnALandscapeScreenTheUpgradesButtonLeavesTheStoresMiddleInView) {
  Obj("HUD/AdWarning").SetActive(true);
  for (bool banner : {false, true}) {
    if (banner) AdsProvider::Current().ShowBanner();
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2048, 1536)}) {
      Input::SetScreenSize(size.x, size.y);
      Step(2);
      std::vector<UINode> nodes = UILayout::BuildForScreen();
      const std::string at =
          " at " + std::to_string(size.x) + "x" + std::to_string(size.y) + (banner ? " with the banner" : "");
      const UIRect button = Node(nodes, "HUD/UpgradesButton").ScreenBounds();
      const UIRect warning = Node(nodes, "HUD/AdWarning").ScreenBounds();
      EXPECT_GT(button.min.x, size.x * 2 / 3.0f) << "clear of the store's middle" << at;
      EXPECT_GE(warning.min.y, button.max.y) << "the advert warning above the button" << at;
      EXPECT_TRUE(warning.min.x < button.max.x && button.min.x < warning.max.x) << "the warning by the button" << at;
      for (const UINode& node : nodes) {
        if (node.layer > UILayer::Labels || node.object->name != "Back") continue;
        const UIRect both = node.ScreenBounds().Intersect(button);
        EXPECT_FALSE(both.max.x > both.min.x && both.max.y > both.min.y)
            << node.object->transform().Path() << " is under the UPGRADES button" << at;
      }
    }
  }
}

// On a landscape window the quest panel is smaller than across a phone, yet every quest's words
// stay comfortably readable: at least 16 pixels at 1280x720.
TEST_F(ScreenLayers, OnALandscapeScreenEveryQuestReadsAtLeastSixteenPixelsTall) {
  Input::SetScreenSize(1280, 720);
  Step();
  Text& info = *Obj("HUD/Mission/Info").GetComponent<Text>();
  for (const QuestList& quest : Obj("Quests").GetComponent<QuestManager>()->questLists) {
    info.text = quest.questInfo;
    const std::vector<UINode> nodes = UILayout::BuildForScreen();
    const UINode& node = Node(nodes, "HUD/Mission/Info");
    const float k = node.PixelScale();
    EXPECT_GE(TextLayout::Set(info, node.rect.size().x * k, node.rect.size().y * k, k).size, 16) << quest.questInfo;
  }
}

// The signs on the floor say what a zone is and what it costs; their letters are at least 12
// pixels tall on a small phone, a tall one, a landscape window and a tablet alike.
TEST_F(ScreenLayers, FloorSignCaptionsInViewAreReadableOnEveryScreen) {
  for (glm::ivec2 screen :
       {glm::ivec2(540, 960), glm::ivec2(1170, 2532), glm::ivec2(1280, 720), glm::ivec2(2048, 1536)}) {
    Input::SetScreenSize(screen.x, screen.y);
    Step();  // the camera takes the screen's shape
    int seen = 0;
    for (const UINode& node : UILayout::BuildForScreen()) {
      const auto* text = node.object->GetComponent<Text>();
      if (node.layer != UILayer::World || !text || text->text.empty() || node.object->name != "Caption") continue;
      const UIRect r = node.ScreenBounds();
      if (r.max.x < 0 || r.min.x > screen.x || r.max.y < 0 || r.min.y > screen.y) continue;
      const float k = node.PixelScale();
      const float size = TextLayout::Set(*text, node.rect.size().x * k, node.rect.size().y * k, k).size;
      EXPECT_GE(size, 12) << node.object->transform().Path() << " \"" << text->text << "\" at " << screen.x << "x"
                          << screen.y;
      ++seen;
    }
    EXPECT_GE(seen, 4) << "the first shop's signs are in view at " << screen.x << "x" << screen.y;
  }
}

// In the last stage the player walks up to the back hall's shelves: the view follows them there
// and shows the hall's floor up to its back wall, with no more than the screen's top quarter (under
// the HUD) past it, on every shape of screen.
TEST_F(ScreenLayers, AtTheBackHallsShelvesTheViewStopsAtItsBackWall) {
  PlayerPrefs::SetInt("NavmeshLevel", 3);
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  StepSeconds(0.5);
  const glm::vec3 shelf = Obj("Store/Stage3/ShelveZone_Chicken").transform().position();
  const float backWall = Obj("Store/Stage3/BackWall").transform().position().z;
  Obj("Player").transform().SetPosition(shelf - glm::vec3(0, 0, 1.2f));
  for (glm::ivec2 screen :
       {glm::ivec2(540, 960), glm::ivec2(1170, 2532), glm::ivec2(1280, 720), glm::ivec2(2048, 1536)}) {
    Input::SetScreenSize(screen.x, screen.y);
    Step();
    const Camera* camera = Camera::main();
    const glm::vec3 player = camera->WorldToViewportPoint(Obj("Player").transform().position());
    const glm::vec3 wall = camera->WorldToViewportPoint({shelf.x, 0, backWall});
    EXPECT_GE(wall.y, 0.72f) << "the back wall at " << screen.x << "x" << screen.y;
    EXPECT_LT(player.y, 0.74f) << "the player below the HUD at " << screen.x << "x" << screen.y;
  }
}

// A zone bought by watching a video shows a video icon where a paid zone shows its coin, and
// the icon is as readable as the coin: a quarter larger, not a dot.
TEST_F(ScreenLayers, ARewardedZonesVideoIconIsLargerThanAPaidZonesCoin) {
  std::vector<UINode> nodes = UILayout::BuildForScreen();
  // Each icon against its own sign, since the farther sign is drawn smaller.
  auto shareOfSign = [&](const std::string& zone) {
    const std::string sign = "Store/Stage0/" + zone + "/BuyMark/Label/Sign";
    return Node(nodes, sign + "/Coin").ScreenBounds().size() / Node(nodes, sign + "/Back").ScreenBounds().size();
  };
  const glm::vec2 coin = shareOfSign("CheckOutZone_0"), video = shareOfSign("CheckOutZone_1");
  EXPECT_GT(video.x, coin.x);
  EXPECT_GT(video.y, coin.y);
}

}  // namespace
}  // namespace grocer
