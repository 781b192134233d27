// The smaller zone kinds: the motorcycle area (its purchase runs before the zone's other pieces
// show), the fill-to-open zones, and the megaphone's effect on the spawner.
#include <gtest/gtest.h>

#include "checkout/check_out_area.h"
#include "customers/customer_spawn.h"
#include "expansion/motorcycle_unlock_area.h"
#include "support/loop_fixture.h"

namespace grocer {
namespace {

class ZoneKinds : public testing::LoopTest {
 protected:
  // Adds to the scene that LoadLoop has already set up instead of replacing it, so call LoadLoop
  // first. The frame stepped here lets the new components start.
  void AddPieces(const std::string& json) {
    SceneLoader::LoadString(scene(), json);
    Step();
  }
};

TEST_F(ZoneKinds, TheMotorcycleAreaIsBoughtBeforeItsOtherPiecesShow) {
  LoadLoop();
  const char* pieces = R"({"objects":[{"name":"Store","children":[{"name":"Stage0","children":[
    {"name":"Moto","position":[-9,0,-5],"components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
      {"type":"MotorcycleUnlockArea","wantedMoney":40,"triggerType":"OrderArea","fillArea":"Store/Stage0/Moto/Fill",
       "motorcycleArea":"Store/Stage0/Moto/Area","haveAnotherArea":["Store/Stage0/Moto/Extra"]}],
     "children":[{"name":"Fill"},{"name":"Area","scale":2},{"name":"Extra"}]}]}]}]})";
  AddPieces(pieces);
  auto* zone = scene().FindObjectsOfType<MotorcycleUnlockArea>().front();
  // The scene text marks neither piece inactive, so both are off only because the zone hid them
  // when it started.
  EXPECT_FALSE(zone->motorcycleArea->activeSelf());
  EXPECT_FALSE(zone->fillArea->activeSelf());
  bool areaShownWhenExtraAppeared = false;
  // Samples the state at the instant the buy event fires, since a check after the steps could not
  // tell the order. If the event never fires, the flag stays false and the test fails as well.
  zone->buy.Add([&] { areaShownWhenExtraAppeared = zone->Unlocked() && zone->motorcycleArea->activeSelf(); });
  // Exactly the price, so the purchase must go through when the balance just reaches zero.
  economy().SetCurrency(40);
  PlacePlayer({-9, 0, -5});
  StepSeconds(2);
  ASSERT_TRUE(zone->Unlocked());
  EXPECT_TRUE(areaShownWhenExtraAppeared);
  StepSeconds(0.5);
  // The area's own scale is 2 in the scene. Growing to a fixed 1 would pass unnoticed with a
  // default-sized piece.
  EXPECT_NEAR(zone->motorcycleArea->transform().localScale().x, 2, 1e-4) << "grown back to its own size";
  EXPECT_TRUE(zone->fillArea->activeSelf());
}

TEST_F(ZoneKinds, AFillZoneOpensItsPieceOnceFullAndStartsAgainWhenLeft) {
  LoadLoop();
  // Any collider fills it, so it stands clear of the floor.
  AddPieces(R"({"objects":[{"name":"Gate","position":[-9,0,5],"components":[
      {"type":"BoxCollider","isTrigger":true,"center":[0,1.1,0],"size":[1.5,2,1.5]},
      {"type":"CheckOutArea","fillSpeed":1,"myChectOutArea":"Opened","buyImage":"Gate/Mark"}],"children":[{"name":"Mark"}]},
    {"name":"Opened","active":false}]})");
  CheckOutArea& gate = *Obj("Gate").GetComponent<CheckOutArea>();
  PlacePlayer({-9, 0, 5});
  StepSeconds(0.5);
  // A fill speed of 1 gives 0.5 after half a second. The margin of 0.05 is three frames, for the
  // delay until the trigger notices the player.
  EXPECT_NEAR(gate.fill, 0.5f, 0.05f);
  PlayerAway();
  Step(2);
  // Leaving empties the zone completely; it does not keep the half already gained.
  EXPECT_FLOAT_EQ(gate.fill, 0);
  PlacePlayer({-9, 0, 5});
  // From empty the fill needs a full second, and the extra 0.2 s covers the trigger's delay.
  StepSeconds(1.2);
  EXPECT_TRUE(Obj("Opened").activeSelf());
  EXPECT_FALSE(Obj("Gate").activeSelf());
  // activeSelf reads the mark's own switch, so this fails if the mark is merely hidden along with
  // its parent.
  EXPECT_FALSE(Obj("Gate/Mark").activeSelf());
}

TEST_F(ZoneKinds, TheMegaphoneHalvesTheShortestSpawnWaitWhileItRuns) {
  LoadLoop();
  // The wait is read from the loaded scene, so the test holds for whatever value is set there and
  // also shows that switching off restores it exactly.
  const float normal = spawn().minSpawnInterval;
  spawn().SetsMegaphoneSpeed(true);
  EXPECT_FLOAT_EQ(spawn().minSpawnInterval, normal / 2);
  spawn().SetsMegaphoneSpeed(false);
  EXPECT_FLOAT_EQ(spawn().minSpawnInterval, normal);
}

}  // namespace
}  // namespace grocer
