// The store's side activities in the whole small store: customers' shopping dirties the floor and
// the shopkeeper mops it clean with the mop from its stand; stray baskets turn up out of view and
// are handed in at the return point.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "cleaning/dirt.h"
#include "cleaning/dirt_controller.h"
#include "customers/bascet.h"
#include "customers/bascet_base.h"
#include "customers/bascet_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/scene_loader.h"
#include "player/bascet_stack.h"
#include "support/cleaning_scene.h"
#include "support/loop_fixture.h"

namespace grocer::testing {
namespace {

// Each test finishes setting prefs and options first and then calls LoadLoop itself, because SetUp
// only prepares them and loads nothing. Anything a test wants different in the scene has to be in
// place before that call.
class SideActivities : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // A fixed seed makes random draws, such as the baskets' intervals and places, repeat from run
    // to run.
    Random::InitState(5);
    BuyEverything();
    // Tomato slots 0 to 5 are saved as stocked, so a shopper finds goods without anyone carrying a
    // crate first.
    for (int i = 0; i < 6; ++i) PlayerPrefs::SetInt("BaseItemListShelveZone_VegetableShelfTomato" + std::to_string(i), 1);
    options.spawnOnCheckOut = false;  // customers come by the developer key only
    options.managersExtra = "," + DirtControllerJson(R"("Store/Stage0/Spot")") +
                            R"(,{"name":"Camera","tag":"MainCamera","position":[0,14,-14],"rotation":[55,0,0],
                                 "components":[{"type":"Camera","fieldOfView":40}]},
                              {"name":"Baskets","components":[{"type":"BascetManager","bascetPrefab":"StrayBasket",
                                 "minRandom":0.3,"maxRandom":0.5,"spawnRadius":9,"gradient":["#FF0000","#00FF00"]}]})";
    // The return's trigger is 1.5 wide around x 11 and z -9, so it reaches from x 10.25 to 11.75
    // and from z -9.75 to -8.25. The tests below choose their places by these edges.
    options.stage0Extra = "," + DirtSpotJson("Store/Stage0", "Spot", -9, -4) + "," + MopStandJson("Store/Stage0", -11, 0) +
                          R"(,{"name":"BasketReturn","position":[11,0,-9],
                               "components":[{"type":"BoxCollider","isTrigger":true,"size":[1.5,2,1.5],"center":[0,1,0]},
                                 {"type":"BascetBase","point":"Store/Stage0/BasketReturn/Point","happyParticle":"Store/Stage0/BasketReturn/Happy"}],
                               "children":[{"name":"Point","position":[0,0.5,0]},
                                 {"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]}]})";
    options.playerExtra = std::string(",") + kPlayerMopJson;
    // This is a template, not an object in the scene: the BascetManager makes strays from it by
    // name, and tests instantiate it where they need one.
    options.templatesExtra = R"(,"StrayBasket":{"name":"StrayBasket",
        "components":[{"type":"BoxCollider","isTrigger":true,"size":[0.6,0.5,0.6],"center":[0,0.25,0]},{"type":"Bascet"},
          {"type":"MeshRenderer","mesh":"box","size":[0.5,0.3,0.4]}]})";
  }
  Dirt& spot() { return *Obj("Store/Stage0/Spot").GetComponent<Dirt>(); }
  // Reads the saved level, not the component's, so a check on it also shows that the change
  // reached the prefs.
  float SpotLevel() { return PlayerPrefs::GetFloat("Spot0DirtyValue"); }
  // Calls one customer with the developer key and takes the last of the list as the newcomer. The
  // two frames let the key press be handled; the list must not be empty by then.
  Customer& BringOne() {
    Input::TapKey(Key::K);
    Step(2);
    return *AllCustomers().back();
  }
};

// The level starts at 0.45 and two items raise it by 0.05 each: 0.50 after the first, 0.55 after
// the second. The start is picked so that half is reached exactly when the second item is taken.
TEST_F(SideActivities, ShoppingDirtiesASpotThatTheShopkeeperMopsClean) {
  PlayerPrefs::SetInt(kUnlockDirtKey, 1);
  PlayerPrefs::SetFloat("Spot0DirtyValue", 0.45f);
  LoadLoop();
  player().playerMop = &Obj("Player/Mop");  // the small store's shopkeeper has no mop of its own
  PlayerAway();
  Customer& shopper = BringOne();
  ASSERT_TRUE(StepUntil([&] { return shopper.TotalGetItem == 2; }, 20)) << "takes the two items of its list";
  EXPECT_NEAR(SpotLevel(), 0.55f, 1e-5f);
  ASSERT_TRUE(spot().cleanable) << "the second item's write saw the spot at half";

  int cleaned = 0;
  // The callback counts into a local variable, which also ends the sweep below as soon as the spot
  // is clean.
  DirtController::Instance()->clean.Add([&] { ++cleaned; });
  PlacePlayer({-11, 0, 0});  // onto the mop stand
  StepSeconds(1.2);
  ASSERT_TRUE(player().holdingMop);
  // Read only now, after the shopping and the mop's pick-up, so that the difference at the end is
  // due to the cleaning alone.
  const float before = Popularity();
  // Back and forth over the spot, the mop's head sweeping row by row.
  for (float z = -5.0f; z <= -3.0f && cleaned == 0; z += 0.25f)
    for (float x = -10.2f; x <= -7.8f && cleaned == 0; x += 0.2f) {
      // The player stands 0.6 behind each point so that the mop's head, not the player, passes
      // over it. The rows cover 1.2 to each side of the spot's centre at x -9 and 1 before and
      // behind z -4, with one frame at each place.
      PlacePlayer({x, 0, z - 0.6f});
      Step();
    }
  EXPECT_EQ(cleaned, 1);
  EXPECT_FLOAT_EQ(SpotLevel(), 0);
  EXPECT_FALSE(spot().cleanable);
  EXPECT_NEAR(Popularity(), before + Dirt::kCleanPopularity, 1e-3f);
}

TEST_F(SideActivities, AStrayBasketAppearsOutOfViewAndIsHandedInForPopularity) {
  PlayerPrefs::SetInt("RandomBascet", 1);
  LoadLoop();
  PlacePlayer({0, 0, -2});
  StepSeconds(3);
  std::vector<Bascet*> strays = scene().FindObjectsOfType<Bascet>();
  ASSERT_FALSE(strays.empty());
  BascetManager& manager = *BascetManager::Instance();
  Camera& camera = *Camera::main();
  for (Bascet* basket : strays) {
    const glm::vec3 at = basket->transform().position();
    EXPECT_FALSE(manager.IsPointInCameraView(at)) << "placed in view at " << at.x << ", " << at.z;
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(at, 0.2f, NavMesh::AllAreas, hit)) << "off the walkable floor";
    EXPECT_LE(glm::length(at - glm::vec3(0, 0, -2)), 2 * manager.spawnRadius);
  }
  (void)camera;

  // One still lying (an old one may be fading away) with no other close by, so that standing on
  // it takes this one.
  auto lying = [](Bascet* b) { return b->GetComponent<Collider>()->enabled(); };
  Bascet* alone = nullptr;
  for (Bascet* basket : strays) {
    if (!lying(basket)) continue;
    bool near = false;
    for (Bascet* other : strays)
      near |= other != basket && lying(other) &&
              glm::distance(other->transform().position(), basket->transform().position()) < 1.5f;
    if (!near) alone = alone ? alone : basket;
  }
  ASSERT_TRUE(alone);
  Ref<Bascet> picked(alone);
  int grabbed = 0;
  picked->grapped.Add([&] { ++grabbed; });
  PlacePlayer(picked->transform().position());
  StepSeconds(0.7);
  ASSERT_TRUE(player().holdingBascet);
  ASSERT_EQ(Obj("Player/BascetAnchor").GetComponent<BascetStack>()->Count(), 1);
  EXPECT_EQ(grabbed, 1);

  const float before = Popularity();
  PlacePlayer({11, 0, -9});
  StepSeconds(1);
  EXPECT_FALSE(picked) << "handed in and gone";
  EXPECT_FALSE(player().holdingBascet);
  EXPECT_NEAR(Popularity(), before + BascetBase::kPopularityPerBascet, 1e-3f);
  EXPECT_EQ(Obj("Player/BascetAnchor").GetComponent<BascetStack>()->Count(), 0);
}

// A long session of stray baskets that nobody gathers: only a handful ever lie about, the oldest
// fading away as new ones turn up, and none of the faded ones can be picked up on its way out.
TEST_F(SideActivities, StrayBasketsNobodyGathersNeverPileUp) {
  PlayerPrefs::SetInt("RandomBascet", 1);
  LoadLoop();
  BascetManager& manager = *BascetManager::Instance();
  int most = 0;
  const glm::vec3 stands[] = {{0, 0, -2}, {-8, 0, -8}, {8, 0, -4}};
  for (int i = 0; i < 90; ++i) {
    PlacePlayer(stands[(i / 10) % 3]);
    StepSeconds(1);
    int lying = 0;
    for (Bascet* basket : scene().FindObjectsOfType<Bascet>()) {
      Collider* collider = basket->GetComponent<Collider>();
      if (!basket->transform().parent() && collider && collider->enabled()) ++lying;
    }
    most = std::max(most, lying);
  }
  EXPECT_GT(manager.placed, 3 * manager.maxStray) << "placement goes on";
  EXPECT_LE(most, manager.maxStray);
  EXPECT_LE(static_cast<int>(scene().FindObjectsOfType<Bascet>().size()), manager.maxStray + 2)
      << "faded baskets are gone";
  EXPECT_EQ(manager.LyingCount(), std::min(manager.placed, manager.maxStray));
}

// Covers the moment when the pile is still emptying: the first basket is in the air as the player
// touches the second. The flag for full hands must not stay set with nothing on the pile.
TEST_F(SideActivities, ABasketRefusedWhileTheLastOneHopsOntoTheReturnLeavesTheHandsEmpty) {
  LoadLoop();
  GameObject* first = Instantiate(scene().GetTemplate("StrayBasket"), {9, 0, -9}, glm::quat(1, 0, 0, 0));
  // At x 10.4 this basket lies inside the return's trigger, which begins at 10.25, so the player
  // can reach it without leaving the return. It is 1.4 away from the first, clear of that pick-up.
  GameObject* second = Instantiate(scene().GetTemplate("StrayBasket"), {10.4f, 0, -9}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(first && second);
  Ref<Bascet> lying(second->GetComponent<Bascet>());
  PlacePlayer({9, 0, -9});
  StepSeconds(0.5);
  ASSERT_TRUE(player().holdingBascet);
  // Onto the return, and at once over the next basket while the first is still in the air.
  PlacePlayer({11, 0, -9});
  // Two frames are enough to start the hand-in but not to finish the hop. A longer wait here would
  // let the basket land and the case would not arise.
  Step(2);
  PlacePlayer({10.4f, 0, -9});
  StepSeconds(1);
  EXPECT_EQ(Obj("Player/BascetAnchor").GetComponent<BascetStack>()->Count(), 0);
  EXPECT_FALSE(player().holdingBascet) << "hands that hold nothing can take a crate again";
  EXPECT_TRUE(lying) << "the refused basket stays where it lies";
}

TEST_F(SideActivities, HandingInThreeBasketsRaisesPopularityBySixAndEnteringEmptyHandedDoesNothing) {
  LoadLoop();
  PlacePlayer({11, 0, -9});
  StepSeconds(0.5);
  // Taken after the visit with empty hands, so that the sum at the end counts the three baskets
  // only.
  const float start = Popularity();
  EXPECT_EQ(Obj("Store/Stage0/BasketReturn").GetComponent<BascetBase>()->returned, 0);
  // The player has to leave the trigger for some frames, so that the next visit counts as a new
  // entry.
  PlayerAway();
  Step(2);
  // Three baskets on the pile, as a player with a higher capacity level gathers them.
  BascetStack& pile = *Obj("Player/BascetAnchor").GetComponent<BascetStack>();
  std::vector<Ref<Bascet>> carried;
  for (int i = 0; i < 3; ++i) {
    GameObject* basket = Instantiate(scene().GetTemplate("StrayBasket"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(basket);
    carried.emplace_back(basket->GetComponent<Bascet>());
    for (Collider* collider : basket->GetComponents<Collider>()) collider->SetEnabled(false);  // as a pick-up does
    pile.GetObject(carried.back().Get());
  }
  // Set by hand because the baskets were put on the pile directly, without the pick-up that goes
  // with walking over them.
  player().holdingBascet = true;
  StepSeconds(0.6);
  PlacePlayer({11, 0, -9});
  StepSeconds(1.5);
  for (const Ref<Bascet>& basket : carried) EXPECT_FALSE(basket) << "every basket handed in is gone";
  EXPECT_EQ(pile.Count(), 0);
  EXPECT_EQ(Obj("Store/Stage0/BasketReturn").GetComponent<BascetBase>()->returned, 3);
  EXPECT_NEAR(Popularity(), start + 3 * BascetBase::kPopularityPerBascet, 1e-3f);
  EXPECT_FALSE(player().holdingBascet);
}

TEST_F(SideActivities, WithNoPlaceOutOfViewATryIsSkippedAndTheNextStillComes) {
  PlayerPrefs::SetInt("RandomBascet", 1);
  // A radius so small that every point near the player is in view.
  options.managersExtra = "," + DirtControllerJson(R"("Store/Stage0/Spot")") +
                          R"(,{"name":"Camera","tag":"MainCamera","position":[0,14,-14],"rotation":[55,0,0],
                               "components":[{"type":"Camera","fieldOfView":40}]},
                            {"name":"Baskets","components":[{"type":"BascetManager","bascetPrefab":"StrayBasket",
                               "minRandom":0.3,"maxRandom":0.5,"spawnRadius":0.5}]})";
  LoadLoop();
  PlacePlayer({0, 0, -4});
  StepSeconds(2);
  BascetManager& manager = *BascetManager::Instance();
  EXPECT_EQ(manager.placed, 0);
  EXPECT_GE(manager.skipped, 3) << "tried again after each interval";
  EXPECT_TRUE(Log::Contains("Valid spawn point not found after maximum attempts"));
  EXPECT_TRUE(Log::Contains("Spawn point not found, skipping instantiation."));
  for (const LogLine& line : Log::Lines())
    if (line.text.find("pawn point not found") != std::string::npos)
      EXPECT_EQ(line.level, LogLevel::Debug) << "a skipped try is normal play, not a warning: " << line.text;
  EXPECT_TRUE(scene().FindObjectsOfType<Bascet>().empty());
}

}  // namespace
}  // namespace grocer::testing
