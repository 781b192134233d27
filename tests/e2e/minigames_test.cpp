// The mini-games played headless from the store, as a player would: walk onto the ring that opens
// one, tap and drag through it with the pointer to its end, and find the store running again with
// the player free to walk.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <sstream>

#include "minigames/cash_register_control.h"
#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "support/app_runner.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::FindObject;
using testing::RunGame;
using testing::TempDir;

glm::vec3 PlayerPosition(const json& state) {
  const json& p = (*FindObject(state, "Player"))["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// Walks onto a mini-game's ring, plays `moves`, then checks that the stick walks the player again.
std::string Script(const std::string& spot, const std::string& moves) {
  std::ostringstream s;
  s << "wait 5.2\nwalkto " << spot << "\nwait 3.5\ndump\n" << moves << "wait 2\ndump\njoystick 0 1\nwait 1\nrelease\ndump\n";
  return s.str();
}

void ExpectTheStoreRunsAgain(const std::vector<json>& d, const std::string& minigame) {
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["timeScale"], 0) << "the store is frozen while the mini-game runs";
  EXPECT_TRUE((*FindObject(d[0], minigame))["minigame"]["running"].get<bool>());
  EXPECT_EQ(d[1]["timeScale"], 1);
  EXPECT_FALSE((*FindObject(d[1], minigame))["active"].get<bool>()) << "the mini-game hides after its end";
  EXPECT_GT(d[2]["time"].get<double>(), d[1]["time"].get<double>() + 0.9) << "game time runs";
  EXPECT_GT(glm::length(PlayerPosition(d[2]) - PlayerPosition(d[1])), 1.0f) << "the player walks again";
}

// Screen places of the five spirals at the headless 540x960 (0..1, top-left origin).
const float kSpiral[5][2] = {{0.226f, 0.601f}, {0.5f, 0.601f}, {0.774f, 0.601f}, {0.372f, 0.314f}, {0.628f, 0.314f}};

TEST(MinigamesPlayed, TheSortPuzzleIsSortedByTapsAndTheStoreResumes) {
  // A shortest solution of the shipped start position (the solver's).
  const int moves[][2] = {{0, 4}, {1, 0}, {3, 1}, {2, 3}, {2, 1}, {2, 4}, {1, 2}, {3, 1}, {3, 4}, {0, 3}, {0, 1}};
  std::ostringstream taps;
  for (const auto& m : moves)
    taps << "tap " << kSpiral[m[0]][0] << ' ' << kSpiral[m[0]][1] << "\nwait 0.5\ntap " << kSpiral[m[1]][0] << ' '
         << kSpiral[m[1]][1] << "\nwait 1.1\n";
  TempDir save("sort-played");
  std::string script = save.File("sort.txt", Script("Store/Stage0/MinigameSpots/SortSpot", taps.str()));
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ExpectTheStoreRunsAgain(d, "SortPuzzle/Sort");
  EXPECT_EQ((*FindObject(d[1], "SortPuzzle/Sort"))["sort"]["finished"], 4);
  for (const char* spiral : {"DownShelf/Spiral1", "DownShelf/Spiral2", "UpShelf/Spiral3", "UpShelf/Spiral4"})
    EXPECT_TRUE((*FindObject(d[1], std::string("SortPuzzle/Sort/") + spiral))["spiral"]["sorted"].get<bool>()) << spiral;
}

// The till at the headless 540x960, as its three views show it: where each thing the till test
// taps is on the screen, in a script's terms (0..1, top-left origin), read from the till itself.
// The three customers stop at one place at the counter and hold what they pay with alike, so the
// first one's card stands for all three.
class TillView : public testing::EngineTest {
 protected:
  std::map<std::string, glm::vec2> Places() {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    const std::string spot = "Store/Stage0/TillArea/MinigameSpot", till = "Register/CashRegister/";
    Obj(spot).SetActive(true);
    Obj(spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5 + 1.5);  // as the script waits on the ring and for the first customer
    std::map<std::string, glm::vec2> out;
    auto place = [&](const std::string& name, const std::string& object) {
      Transform& t = Obj(till + object).transform();
      const glm::vec3 view =
          Camera::main()->WorldToViewportPoint(t.TransformPoint(t.gameObject().GetComponent<BoxCollider>()->center()));
      out[name] = {view.x, 1 - view.y};
    };
    place("pay", "Customers/Customer0/Figure/Card");
    auto* control = Obj(till.substr(0, till.size() - 1)).GetComponent<CashRegisterControl>();
    control->OpenCam(&Obj(till + "Cameras/PosCam"));
    StepSeconds(3);
    for (const char* key : {"1", "2", "5", "6", "8", "Enter"}) place(key, std::string("Terminal/Keypad/Key") + key);
    control->OpenCam(&Obj(till + "Cameras/CashCam"));
    StepSeconds(3);
    place("10", "Till/Drawer/Bill10");
    place("5 bill", "Till/Drawer/Bill5");
    place("bill back", "Till/ReturnBill");
    return out;
  }
};

// The till's three customers: a card payer of 8 with the tutorial hand (only key 8, then only
// Enter), a cash payer owed 15 (two tens are too much, one goes back, a five makes it), and a
// card payer of 25 (26 is refused and cleared, then 25).
std::string TillPlay(const std::map<std::string, glm::vec2>& at) {
  std::ostringstream s;
  auto tap = [&](const char* what, double wait) {
    s << "tap " << at.at(what).x << ' ' << at.at(what).y << "\nwait " << wait << "\n";
  };
  s << "wait 1.5\n";
  tap("pay", 3);  // the card; the view turns to the terminal
  tap("1", 0.3);  // 1 and Enter: locked, the hand shows 8
  tap("Enter", 0.3);
  s << "dump\n";
  tap("8", 0.4);  // 8; 1 is locked; Enter
  tap("1", 0.3);
  tap("Enter", 7);
  tap("pay", 2.5);  // the next customer's money; the drawer opens
  tap("10", 0.5);   // 10, 10
  tap("10", 0.5);
  s << "dump\n";
  tap("bill back", 0.5);  // a bill back, 5
  tap("5 bill", 0.5);
  s << "wait 7\n";
  tap("pay", 3);
  tap("2", 0.3);  // 2 6 Enter
  tap("6", 0.3);
  tap("Enter", 0.3);
  s << "dump\n";
  tap("2", 0.3);  // 2 5 Enter; it walks off
  tap("5", 0.3);
  tap("Enter", 3);
  return s.str();
}

const char* kTillBought = "CheckOutZone_0Stage0CheckOut=1";

TEST_F(TillView, TheTillServesItsThreeCustomersOnceAndTheStoreResumes) {
  TempDir save("till-played");
  const std::string play = TillPlay(Places());
  std::string script = save.File("till.txt", Script("Store/Stage0/TillArea/MinigameSpot", play));
  // The till is bought: its ring shows only with it.
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", kTillBought});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 6u);
  const json& tutorial = (*FindObject(d[1], "Register/CashRegister/Terminal"))["terminal"];
  EXPECT_EQ(tutorial["display"], "0") << "only the key the hand points at can be pressed";
  EXPECT_TRUE(tutorial["cardIn"].get<bool>());
  d.erase(d.begin() + 1);
  const json& over = (*FindObject(d[1], "Register/CashRegister/Till"))["cashCount"];
  EXPECT_EQ(over["counted"], 20);
  EXPECT_TRUE(over["counting"].get<bool>()) << "more than the change due is not done";
  const json& refused = (*FindObject(d[2], "Register/CashRegister/Terminal"))["terminal"];
  EXPECT_EQ(refused["display"], "0");
  EXPECT_TRUE(refused["cardIn"].get<bool>()) << "a wrong amount keeps the card in";
  EXPECT_EQ((*FindObject(d[2], "Register/CashRegister/Till"))["cashCount"]["counted"], 15);
  std::vector<json> ends{d[0], d[3], d[4]};
  ExpectTheStoreRunsAgain(ends, "Register/CashRegister");
  EXPECT_EQ((*FindObject(d[3], "Register/CashRegister"))["register"]["customer"], 3) << "all three were served";
  EXPECT_EQ(d[3]["prefs"]["MinigameCashRegister"]["value"], 1) << "offered once per saved game";
  EXPECT_FALSE((*FindObject(d[4], "Store/Stage0/TillArea/MinigameSpot"))["active"].get<bool>());

  // A restart with the same save does not offer it again.
  AppRun again = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", kTillBought});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.Dumps()[0]["timeScale"], 1);
  EXPECT_FALSE((*FindObject(again.Dumps()[0], "Register/CashRegister"))["minigame"]["running"].get<bool>());
}

int StockedVegetableSlots(const json& state) {
  int n = 0;
  for (auto it = state["prefs"].begin(); it != state["prefs"].end(); ++it)
    if (it.key().rfind("BaseItemListShelveZone_VegetableShelfVegetable", 0) == 0 && it.value()["value"] == 1) ++n;
  return n;
}

TEST(MinigamesPlayed, TapsThrowOneProductEachOntoTheShelfAndTheTapAfterFullCloses) {
  // The first of the shelf's eight slots is stocked already: its throw changes nothing, so it
  // takes eight taps to fill the shelf and a ninth to close.
  std::ostringstream taps;
  for (int i = 0; i < 7; ++i) taps << "tap 0.5 0.5\nwait 0.3\n";
  taps << "wait 0.5\ndump\ntap 0.5 0.5\nwait 0.8\ndump\ntap 0.5 0.5\n";
  TempDir save("shelf-played");
  std::string script = save.File("shelf.txt", Script("Store/Stage0/ShelveZone_Vegetable/Shelf/MinigameSpot", taps.str()));
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int",
                        "ShelveZone_VegetableStage0Shelves=1", "--set-int", "BaseItemListShelveZone_VegetableShelfVegetable0=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(StockedVegetableSlots(d[1]), 7) << "seven taps: slot 0 again and six more";
  EXPECT_TRUE((*FindObject(d[1], "ShelfFill/ShelfGame"))["minigame"]["running"].get<bool>());
  EXPECT_EQ(StockedVegetableSlots(d[2]), 8);
  EXPECT_TRUE((*FindObject(d[2], "ShelfFill/ShelfGame"))["minigame"]["running"].get<bool>()) << "full, still open";
  EXPECT_NEAR(d[2]["prefs"]["Popularity"]["value"].get<double>(), 50 + 8 * 0.25, 1e-3) << "each landing adds 0.25";
  std::vector<json> ends{d[0], d[3], d[4]};
  ExpectTheStoreRunsAgain(ends, "ShelfFill/ShelfGame");
  EXPECT_EQ(StockedVegetableSlots(d[4]), 8);
}

// The vacuum room as the headless 540x960 shows it: where each piece of trash's tap volume is on
// the screen, in a script's terms (0..1, top-left origin), read from the room itself.
class VacuumRoomView : public testing::EngineTest {
 protected:
  std::vector<glm::vec2> TrashOnScreen() {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.3);
    const std::string spot = "Store/Stage0/MinigameSpots/VacuumSpot";
    Obj(spot).SetActive(true);
    Obj(spot).GetComponent<MinigameSpot>()->onFill.Invoke();
    StepSeconds(3.5);  // as the script waits on the ring
    std::vector<glm::vec2> out;
    for (Transform* piece : Obj("VacuumRoom/Vacuum/Trash").transform().children()) {
      const glm::vec3 at = piece->TransformPoint(piece->gameObject().GetComponent<BoxCollider>()->center());
      const glm::vec3 view = Camera::main()->WorldToViewportPoint(at);
      out.emplace_back(view.x, 1 - view.y);
    }
    return out;
  }
};

TEST_F(VacuumRoomView, TheTrashIsTappedAwayAndTheVacuumDrivenByDragsUntilTheFloorIsClean) {
  std::ostringstream play;
  // The four pieces of trash, then the vacuum up and down six lanes.
  const std::vector<glm::vec2> trash = TrashOnScreen();
  ASSERT_EQ(trash.size(), 4u);
  for (const glm::vec2& at : trash) play << "tap " << at.x << ' ' << at.y << "\nwait 0.3\n";
  play << "wait 1.5\n";
  const char* up = "drag 0.5 0.8 0.5 0.55 1.8\nwait 0.1\n";
  const char* down = "drag 0.5 0.55 0.5 0.8 1.8\nwait 0.1\n";
  const char* right = "drag 0.4 0.8 0.65 0.8 0.23\nwait 0.1\n";
  for (int lane = 0; lane < 6; ++lane) play << (lane % 2 ? down : up) << (lane < 5 ? right : "");
  play << "wait 0.3\n";
  TempDir save("vacuum-played");
  std::string script = save.File("vacuum.txt", Script("Store/Stage0/MinigameSpots/VacuumSpot", play.str()));
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ExpectTheStoreRunsAgain(d, "VacuumRoom/Vacuum");
  EXPECT_EQ((*FindObject(d[1], "VacuumRoom/Vacuum"))["vacuum"]["trash"], 4);
  const json& dirt = *FindObject(d[1], "VacuumRoom/Vacuum/Dirt");
  EXPECT_FALSE(dirt["active"].get<bool>()) << "the dirt layer went with the burst";
  EXPECT_GE(dirt["paint"]["share"].get<double>(), 0.88);
}

}  // namespace
}  // namespace grocer
