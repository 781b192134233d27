// The autoplayer in a mini-game, with a person's input only: the till it finds itself in is
// played to its end, customer by customer, and the store runs again; a mini-game it cannot play
// is given up with the reason, so the run stops instead of waiting for ever in stopped time.
#include <gtest/gtest.h>

#include <functional>

#include "autoplay/screen_lookup.h"
#include "minigames/cash_control.h"
#include "minigames/cash_register_control.h"
#include "minigames/minigame.h"
#include "support/autoplay_soak.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

constexpr double kTillPlayLimit = 90;  ///< real seconds: the three customers take well under that

class AutoplayMinigames : public testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    Random::InitState(1);
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);  // the till is bought: its ring shows only with it
    testing::autoplay_soak_detail::StartGame();
  }
  void Run(double seconds, autoplay::Autoplay* player = nullptr, bool untilClosed = false) {
    for (long long f = std::llround(seconds / Time::kFixedStep); f > 0; --f) {
      if (player) player->BeforeFrame();
      Engine::Instance().Frame(Time::kFixedStep);
      if (untilClosed && !Minigame::Running()) return;
    }
  }
  // A person's tap where `path` shows on the screen.
  void TapOn(const std::string& path) {
    GameObject* object = Engine::Instance().scene().Find(path);
    ASSERT_NE(object, nullptr) << path;
    glm::vec2 at;
    ASSERT_TRUE(autoplay::ScreenPointOf(object->transform().position(), at)) << path;
    Input::SetPointer(at, true);
    Run(Time::kFixedStep);
    Input::SetPointer(at, false);
    Run(2 * Time::kFixedStep);
  }
  // The shopkeeper stands on the ring until its mini-game opens.
  void StandOn(const std::string& ring) {
    GameObject* spot = Engine::Instance().scene().Find(ring);
    ASSERT_NE(spot, nullptr) << ring;
    Run(5.2);  // the store's opening moments
    for (GameObject* o : Engine::Instance().scene().AllObjects())
      if (o->CompareTag("Player")) o->transform().SetPosition(spot->transform().position());
    for (int i = 0; i < 300 && !Minigame::Running(); ++i) Run(Time::kFixedStep);
    ASSERT_NE(Minigame::Running(), nullptr) << "standing on " << ring << " opens its mini-game";
  }
};

TEST_F(AutoplayMinigames, TheTillIsServedToItsLastCustomerAndTheStoreResumes) {
  StandOn("Store/Stage0/TillArea/MinigameSpot");
  auto* till = dynamic_cast<CashRegisterControl*>(Minigame::Running());
  ASSERT_NE(till, nullptr);
  autoplay::Autoplay player;
  std::vector<std::string> moves;
  player.log = [&](const std::string& line) { moves.push_back(line); };
  Run(kTillPlayLimit, &player, true);
  auto played = [&] {
    std::string all;
    for (const std::string& m : moves) all += m + "\n";
    return all;
  };
  ASSERT_EQ(Minigame::Running(), nullptr) << "the till is still open after its moves:\n" << played();
  EXPECT_EQ(till->currenCutomer, 3) << "all three customers were served";
  EXPECT_TRUE(player.progress().stuck.empty()) << player.progress().stuck;
  EXPECT_EQ(PlayerPrefs::GetInt("MinigameCashRegister"), 1) << "offered once per saved game";
  // The first card by the tutorial hand, the change of 15 as 10 and 5, then 25 typed by hand.
  for (const char* move :
       {"press the key the hand points at", "count out Bill10 (0 of 15)", "count out Bill5 (10 of 15)",
        "press 2 on the terminal (0 of 25)", "press 5 on the terminal (2 of 25)", "press OK"})
    EXPECT_NE(played().find(move), std::string::npos) << move << " in:\n" << played();
  const double before = Time::time;
  Run(3, &player);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_GT(Time::time, before + 2.5) << "game time runs again";
}

TEST_F(AutoplayMinigames, ChangeCountedPastTheAmountIsGivenBackAndTheTillStillEnds) {
  StandOn("Store/Stage0/TillArea/MinigameSpot");
  auto* till = dynamic_cast<CashRegisterControl*>(Minigame::Running());
  ASSERT_NE(till, nullptr);
  CashControl* drawer = till->_cashControl.Get();
  // The autoplayer serves until the drawer opens for the cash payer, owed 15 ...
  auto first = std::make_unique<autoplay::Autoplay>();
  for (int f = 0; f < 3000 && !(drawer->CheckCount && till->AcceptsTaps()); ++f) Run(Time::kFixedStep, first.get());
  ASSERT_TRUE(drawer->CheckCount && till->AcceptsTaps()) << "the drawer opens";
  first.reset();
  // ... where someone else has counted out two tens already.
  const std::string bill10 = "Register/CashRegister/Till/Drawer/Bill10";
  for (int i = 0; i < 4 && drawer->_currentMoney <= drawer->NeedCount; ++i) TapOn(bill10);
  ASSERT_GT(drawer->_currentMoney, drawer->NeedCount);
  autoplay::Autoplay player;
  std::string moves;
  player.log = [&](const std::string& line) { moves += line + "\n"; };
  Run(kTillPlayLimit, &player, true);
  ASSERT_EQ(Minigame::Running(), nullptr) << "the till is still open after its moves:\n" << moves;
  EXPECT_EQ(till->currenCutomer, 3);
  EXPECT_NE(moves.find("give a bill back"), std::string::npos) << moves;
}

// A mini-game that the player cannot play, or cannot finish, is given up with the reason.
TEST_F(AutoplayMinigames, AMiniGameItCannotPlayOrFinishIsGivenUpWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(AutoplayMinigames&)> open;
    double seconds;  ///< real seconds played before it is given up
    const char* reason;
  };
  const Case cases[] = {
      {"a mini-game of a kind it does not know",
       [](AutoplayMinigames&) {
         Minigame& game = Engine::Instance().scene().CreateObject("Bare").AddComponent<Minigame>();
         game.EnterMinigame(0);
       },
       3, "a mini-game this player cannot play: Bare"},
      {"a till whose drawer holds nothing to count out",
       [](AutoplayMinigames& test) {
         test.StandOn("Store/Stage0/TillArea/MinigameSpot");
         Engine::Instance().scene().Find("Register/CashRegister/Till/Drawer")->SetActive(false);
       },
       autoplay::MinigamePlayer::kGiveUpSeconds + 5,
       "the mini-game Register/CashRegister has not ended after 180 s of play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.open(*this);
    autoplay::Autoplay player;
    Run(c.seconds, &player);
    EXPECT_NE(player.progress().stuck.find(c.reason), std::string::npos) << "stuck: " << player.progress().stuck;
    EXPECT_NE(Minigame::Running(), nullptr) << "still open: given up, not played";
  }
}

}  // namespace
}  // namespace grocer
