// The stations as the store's templates build them: a copy of each under a stage comes wired
// (bar, pile, attendant, hire zone), is for sale until bought, and bought it opens as designed.
#include <gtest/gtest.h>

#include "checkout/money_area.h"
#include "core/saved_keys.h"
#include "expansion/hire_attendant.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "products/automat.h"
#include "products/meat_area.h"
#include "products/recycle_bin.h"
#include "staff/rayon_worker.h"
#include "support/engine_fixture.h"
#include "ui/button_panel_control.h"

namespace grocer::testing {
namespace {

// Fixture over the shipped game scene. The templates belong to the scene and the copies hang under
// its Store/Stage0, so the scene has to be loaded and stepped once before Place can run.
class StationTemplatesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
  // Copies the named template under Stage0 and returns the copy after two frames. The parent
  // matters beyond position: the stage name goes into the zone's save keys, as in
  // VendingZoneStage0Shelves. An unknown name throws, so the test stops there instead of
  // dereferencing a null template.
  GameObject& Place(const std::string& name, const glm::vec3& at) {
    auto templ = scene().GetTemplate(name);
    if (!templ) throw std::runtime_error("no template " + name);
    GameObject& zone = SceneLoader::Instantiate(scene(), *templ, &Obj("Store/Stage0").transform());
    zone.transform().SetLocalPosition(at);
    zone.SetActive(true);
    Step(2);
    return zone;
  }
};

TEST_F(StationTemplatesTest, TheVendingMachineComesWiredAndOpensFullWhenBought) {
  GameObject& zone = Place("VendingZone", {0, 0, 0});
  // The machine sits on the zone's Shelf child, which is still inactive here, so the component is
  // fetched through the transform and not by a search for active objects.
  auto* machine = zone.transform().Find("Shelf")->gameObject().GetComponent<Automat>();
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->fillImage);
  ASSERT_TRUE(machine->myMoneyArea);
  EXPECT_EQ(machine->myMoneyArea->name(), "VendingMoneyArea");
  EXPECT_GT(machine->myMoneyArea->Slots().size(), 10u);
  // The pile gets its notePayout after the purchase and not while the machine is hidden. Null here
  // and non-null further down together pin that order.
  EXPECT_TRUE(machine->myMoneyArea->notePayout == nullptr) << "a hidden machine has not started";
  EXPECT_FALSE(machine->gameObject().activeSelf());
  // Calling UnlockArea directly skips the payment, so the test needs neither a balance nor a
  // player on the zone.
  zone.GetComponent<ShelveUnlockArea>()->UnlockArea();
  Step(2);
  EXPECT_TRUE(machine->gameObject().activeSelf());
  EXPECT_EQ(machine->AvaibleCount(), machine->SlotCount());
  EXPECT_TRUE(machine->myMoneyArea->notePayout != nullptr);
  // The key is zone name, stage and the suffix Shelves: VendingZone + Stage0 + Shelves.
  EXPECT_EQ(PlayerPrefs::GetInt("VendingZoneStage0Shelves"), 1);
}

TEST_F(StationTemplatesTest, TheRecycleBinOpensTheBagsWhenBought) {
  GameObject& zone = Place("RecycleZone", {0, 0, 0});
  auto* bin = zone.transform().Find("Shelf")->gameObject().GetComponent<RecycleBin>();
  ASSERT_NE(bin, nullptr);
  ASSERT_TRUE(bin->myMoneyArea);
  EXPECT_EQ(bin->myMoneyArea->name(), "RecycleMoneyArea");
  zone.GetComponent<ShelveUnlockArea>()->UnlockArea();
  Step(2);
  // Buying the bin also sets a content flag of its own, apart from the zone's bought key.
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(SavedKeys::ContentUnlockRecycleBin)), 1);
}

TEST_F(StationTemplatesTest, TheButcherCounterShowsItsHireZoneOnceBoughtAndTheHireBringsTheAttendant) {
  GameObject& zone = Place("ButcherZone", {0, 0, 0});
  auto* counter = zone.transform().Find("Shelf")->gameObject().GetComponent<MeatArea>();
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->rayonWorker);
  EXPECT_TRUE(counter->targetMeatPos);
  EXPECT_TRUE(counter->fillImage);
  // The reference is taken while the hire zone is hidden and used again after the purchase, which
  // switches on this same object.
  GameObject& hireZone = zone.transform().Find("HireAttendant_0")->gameObject();
  EXPECT_FALSE(hireZone.activeSelf()) << "hired only once the counter is bought";
  zone.GetComponent<ShelveUnlockArea>()->UnlockArea();
  Step(2);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(SavedKeys::ContentUnlockButcher)), 1);
  EXPECT_EQ(counter->AvaibleCount(), counter->SlotCount());
  ASSERT_TRUE(hireZone.activeSelf());
  // Counter and attendant are two purchases: after the first the worker is still hidden, and it
  // appears after the hire further down.
  EXPECT_FALSE(counter->rayonWorker->gameObject().activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("UpgradeBtnAttendantSpeedButton"), 1) << "the hire zone reveals the attendant's upgrades";
  // The button is checked with activeInHierarchy, which needs its parents active too, so the panel
  // must first be opened on the workers tab.
  Obj("HUD/UpgradePanel").GetComponent<ButtonPanelControl>()->OpenPanel(static_cast<int>(CurrentSelectPanel::Workers));
  EXPECT_TRUE(Obj("HUD/UpgradePanel/Pages/Staff/Attendant/AttendantSpeedButton").activeInHierarchy()) << "on the staff tab";
  hireZone.GetComponent<HireAttendant>()->UnlockArea();
  Step(2);
  EXPECT_TRUE(counter->rayonWorker->gameObject().activeSelf());
  EXPECT_TRUE(counter->AttendantAwake());
  EXPECT_EQ(PlayerPrefs::GetInt("Attendant_0Worker"), 1);
}

}  // namespace
}  // namespace grocer::testing
