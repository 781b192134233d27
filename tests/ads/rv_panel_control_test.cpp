// The boosts: reward objects open their offer when the player stops on them and lifts the finger
// (the first skateboard and capacity offers are free), the offer panels pause the store, and a
// taken boost runs while its badge counts down on game time.
#include "ads/rv_panel_control.h"

#include <gtest/gtest.h>

#include "ads/reward_obj.h"
#include "ads/rv_timer_manager.h"
#include "core/economy_manager.h"
#include "core/saved_keys.h"
#include "customers/customer_spawn.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"
#include "player/player_trigger.h"
#include "support/boost_scene.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Fractions are cut off, not rounded: 119.9 becomes 119 s, which is 1 min 59. Time below zero
// reads as zero, and an hour stays 60 minutes.
TEST(BoostCountdown, ShowsWholeMinutesAndSeconds) {
  EXPECT_EQ(BoostCountdownText(90), "01:30");
  EXPECT_EQ(BoostCountdownText(119.9f), "01:59");
  EXPECT_EQ(BoostCountdownText(59.99f), "00:59");
  EXPECT_EQ(BoostCountdownText(0), "00:00");
  EXPECT_EQ(BoostCountdownText(-3), "00:00");
  EXPECT_EQ(BoostCountdownText(3600), "60:00");
}

class Boosts : public testing::EngineTest {
 protected:
  void Open(const testing::BoostSceneOptions& options = {}) {
    Load(testing::BoostSceneJson(options));
    Step();
  }
  RvPanelControl& panels() { return *RvPanelControl::Instance(); }
  PlayerTrigger& player() { return *Obj("Player").GetComponent<PlayerTrigger>(); }
  // A reward object where the shopkeeper stands; the physics reports it on the next frame.
  GameObject& PlaceReward(const std::string& templ) {
    // Placed right on the player, so the trigger fires without any walking.
    GameObject* reward = Instantiate(scene().GetTemplate(templ), Obj("Player").transform().position(), glm::quat(1, 0, 0, 0));
    if (!reward) throw std::runtime_error("no template " + templ);
    Step(2);
    return *reward;
  }
  // A tap and release without moving the stick.
  void LiftFinger() {
    // Press and release happen at the same point, so the stick sees no movement; each gets its own
    // frame to be noticed in.
    Input::SetPointer({270, 300}, true);
    Step();
    Input::SetPointer({270, 300}, false);
    Step();
  }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  void ClickPath(const std::string& path) { ASSERT_TRUE(Obj(path).GetComponent<Button>()->Click()) << path; }
  int Badges(Reward kind) { return panels().RunningBadges(kind); }
};

TEST_F(Boosts, TheFirstSkateboardIsFreeAndTheNextOneAsksForAVideo) {
  Open();
  // A Ref turns false once its object is destroyed, which is how the taken offer is checked below;
  // a plain reference would dangle.
  Ref<GameObject> first = &PlaceReward("SkateReward");
  ASSERT_EQ(player().rewardObj.Get(), first->GetComponent<RewardObj>());
  LiftFinger();
  EXPECT_TRUE(Obj("HUD/FreeSkatePanel").activeSelf());
  EXPECT_FALSE(Obj("HUD/SkatePanel").activeSelf());
  EXPECT_TRUE(panels().openPanel);
  EXPECT_EQ(Time::timeScale, 0) << "the offer pauses the store";

  ClickPath("HUD/FreeSkatePanel/Take");
  Step();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(panels().openPanel);
  EXPECT_FALSE(first) << "a taken offer leaves the store";
  EXPECT_TRUE(panels().skate);
  EXPECT_TRUE(Obj("Player/Skate").activeSelf()) << "the board under the shopkeeper's feet";
  EXPECT_TRUE(Obj("Player").GetComponent<PlayerMovement>()->Skating());
  EXPECT_EQ(Badges(Reward::Skate), 1);

  PlaceReward("SkateReward");
  LiftFinger();
  EXPECT_TRUE(Obj("HUD/SkatePanel").activeSelf()) << "only the first one is free";
  EXPECT_FALSE(Obj("HUD/FreeSkatePanel").activeSelf());
  ClickPath("HUD/SkatePanel/Watch");
  // The video's reward comes after the click, so the frames let it arrive before the badges are
  // counted.
  Step(2);
  // The first boost is still running: a second one adds its own badge and does not lengthen the
  // first.
  EXPECT_EQ(Badges(Reward::Skate), 2);
  EXPECT_FALSE(Obj("HUD/SkatePanel").activeSelf());
  EXPECT_TRUE(PlayerPrefs::HasKey(SavedKeys::FirstSkate));
  EXPECT_TRUE(PlayerPrefs::HasKey(SavedKeys::FirstSkateInfo));
}

TEST_F(Boosts, DecliningKeepsTheRewardObjectInTheStore) {
  Open();
  Ref<GameObject> reward = &PlaceReward("CapacityReward");
  LiftFinger();
  ASSERT_TRUE(Obj("HUD/FreeCapacityPanel").activeSelf());
  ClickPath("HUD/FreeCapacityPanel/NoThanks");
  Step();
  EXPECT_TRUE(reward);
  EXPECT_FALSE(panels().capacity);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(player().rewardObj.Get(), nullptr) << "forgotten until the player steps on it again";
  LiftFinger();
  EXPECT_FALSE(panels().openPanel) << "lifting the finger again opens nothing";
}

TEST_F(Boosts, TheDeclineButtonOfAVideoOfferAppearsAfterTwoRealSeconds) {
  // Marks the free offer as used, so the panel with the video opens.
  PlayerPrefs::SetInt(SavedKeys::FirstCapacity, 1);
  Open();
  PlaceReward("CapacityReward");
  LiftFinger();
  ASSERT_TRUE(Obj("HUD/CapacityPanel").activeSelf());
  EXPECT_FALSE(Obj("HUD/CapacityPanel/NoThanks").activeSelf());
  // 1.9 s and then 0.2 s more put the checks at either side of the 2 s mark; the time scale is 0
  // throughout.
  StepSeconds(1.9);
  EXPECT_FALSE(Obj("HUD/CapacityPanel/NoThanks").activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(Obj("HUD/CapacityPanel/NoThanks").activeSelf()) << "real time runs while the store is paused";
}

TEST_F(Boosts, ACapacityBoostOf90SecondsShowsItsTimeAndEndsAfter90SecondsOfPlay) {
  Open();
  // Starts the boost directly, without a reward object, panel or video.
  panels().AddInfo(static_cast<int>(Reward::Capacity));
  Step();
  ASSERT_EQ(Badges(Reward::Capacity), 1);
  EXPECT_EQ(Obj("HUD/Boosts/MaxCapacityBadge/Timer").GetComponent<Text>()->text, "01:30");
  EXPECT_TRUE(panels().capacity);
  EXPECT_TRUE(player().CapacityBoost()) << "four crates more";
  StepSeconds(45);
  Time::timeScale = 0;  // an offer panel or a mini-game
  StepSeconds(30);
  // 90 s less 45 s and the one step after the start leave about 44.98 s, which is cut to 44; the
  // 30 s with time stopped take nothing off.
  EXPECT_EQ(Obj("HUD/Boosts/MaxCapacityBadge/Timer").GetComponent<Text>()->text, "00:44") << "just under 45 s left, paused with the store";
  Time::timeScale = 1;
  // 45 and 44.8 s make 89.8 s of play, still inside the 90; the next 0.3 s pass it.
  StepSeconds(44.8);
  EXPECT_TRUE(panels().capacity);
  StepSeconds(0.3);
  EXPECT_FALSE(panels().capacity);
  EXPECT_FALSE(player().CapacityBoost());
  EXPECT_EQ(scene().Find("HUD/Boosts/MaxCapacityBadge"), nullptr);
}

TEST_F(Boosts, ABoostThatRunsOutWhileTimeStopsEndsOnceAndStaysOff) {
  testing::BoostSceneOptions options;
  options.skateSeconds = 1;
  Open(options);
  panels().AddInfo(static_cast<int>(Reward::Skate));
  Step();
  // The loop below stops in the frame where the remaining time reaches 0, while the badge still
  // exists. The pointer must not be used after the next steps, which remove it.
  auto* badge = Obj("HUD/Boosts/SkateBadge").GetComponent<RvTimerManager>();
  while (badge->remaining() > 0) Step();
  Time::timeScale = 0;  // stopped in the very frame the time ran out
  Step(3);
  EXPECT_EQ(scene().Find("HUD/Boosts/SkateBadge"), nullptr);
  EXPECT_FALSE(panels().skate);
  EXPECT_FALSE(Obj("Player/Skate").activeSelf());
  Time::timeScale = 1;
  // Running time again must not end the boost a second time or bring it back.
  Step(3);
  EXPECT_FALSE(panels().skate);
  EXPECT_EQ(Badges(Reward::Skate), 0);
  panels().AddInfo(static_cast<int>(Reward::Skate));
  Step();
  EXPECT_TRUE(panels().skate) << "the next boost starts as usual";
}

TEST_F(Boosts, OfTwoBadgesOfAKindTheBoostLastsUntilTheLaterEnds) {
  testing::BoostSceneOptions options;
  options.skateSeconds = 2;
  Open(options);
  panels().AddInfo(static_cast<int>(Reward::Skate));
  StepSeconds(1);
  panels().AddInfo(static_cast<int>(Reward::Skate));
  Step();
  // The first badge began 2.2 s ago and is over; the second has had 1.2 of its 2 s, so about 0.8 s
  // remain, which the last wait of 1 s outlasts.
  StepSeconds(1.2);
  EXPECT_EQ(Badges(Reward::Skate), 1);
  EXPECT_TRUE(panels().skate) << "the second badge still counts down";
  EXPECT_TRUE(Obj("Player/Skate").activeSelf());
  StepSeconds(1);
  EXPECT_FALSE(panels().skate);
  EXPECT_FALSE(Obj("Player/Skate").activeSelf());
}

TEST_F(Boosts, TheMegaphoneHidesItsButtonAndBringsCustomersTwiceAsOftenWhileItRuns) {
  Open();
  CustomerSpawn& spawn = *Obj("Managers/Customers").GetComponent<CustomerSpawn>();
  EXPECT_FALSE(Obj("HUD/Megaphone").activeSelf()) << "offered only once customers come";
  spawn.StartSpawn();
  Step();
  ASSERT_TRUE(Obj("HUD/Megaphone").activeSelf());
  ClickPath("HUD/Megaphone");
  Step(2);
  EXPECT_EQ(Badges(Reward::Megaphone), 1);
  EXPECT_FALSE(Obj("HUD/Megaphone").activeSelf());
  EXPECT_FLOAT_EQ(spawn.minSpawnInterval, 1);
  StepSeconds(60.2);
  EXPECT_TRUE(Obj("HUD/Megaphone").activeSelf());
  EXPECT_FLOAT_EQ(spawn.minSpawnInterval, 2);
}

// The first badge sits at 0 and the next one kBadgeSpacing lower, so the order of the AddInfo
// calls decides the places. Off is added last and must leave the child count at 2.
TEST_F(Boosts, BadgesStackFromTheTopInTheOrderTheyStarted) {
  Open();
  panels().AddInfo(static_cast<int>(Reward::Skate));
  panels().AddInfo(static_cast<int>(Reward::Capacity));
  panels().AddInfo(static_cast<int>(Reward::Off));
  Step();
  EXPECT_EQ(Obj("HUD/Boosts/SkateBadge").GetComponent<RectTransform>()->anchoredPosition.y, 0);
  EXPECT_EQ(Obj("HUD/Boosts/MaxCapacityBadge").GetComponent<RectTransform>()->anchoredPosition.y, -RvPanelControl::kBadgeSpacing);
  EXPECT_EQ(Obj("HUD/Boosts").transform().childCount(), 2) << "Off starts nothing";
}

}  // namespace
}  // namespace grocer

