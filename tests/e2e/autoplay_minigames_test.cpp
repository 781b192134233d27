// The autoplayer in a mini-game, with a person's input only: the till it finds itself in is
// played to its end, customer by customer, and the store runs again; a mini-game it cannot play
// is given up with the reason, so the run stops instead of waiting for ever in stopped time.
#include <gtest/gtest.h>

#include "minigames/cash_register_control.h"
#include "minigames/minigame.h"
#include "support/autoplay_soak.h"

namespace grocer {
namespace {

constexpr double kTillPlayLimit = 90;  ///< real seconds: the three customers take well under that

class AutoplayMinigames : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    PlayerPrefs::Detach();
    Engine::Instance().Reset();
    Random::InitState(1);
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);  // the till is bought: its ring shows only with it
    testing::autoplay_soak_detail::StartGame();
  }
  void TearDown() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
  }
  void Run(double seconds, autoplay::Autoplay* player = nullptr, bool untilClosed = false) {
    for (long long f = std::llround(seconds / Time::kFixedStep); f > 0; --f) {
      if (player) player->BeforeFrame();
      Engine::Instance().Frame(Time::kFixedStep);
      if (untilClosed && !Minigame::Running()) return;
    }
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
  for (const char* move : {"press the key the hand points at", "count out Bill10 (0 of 15)", "count out Bill5 (10 of 15)",
                           "press 2 on the terminal (0 of 25)", "press 5 on the terminal (2 of 25)", "press OK"})
    EXPECT_NE(played().find(move), std::string::npos) << move << " in:\n" << played();
  const double before = Time::time;
  Run(3, &player);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_GT(Time::time, before + 2.5) << "game time runs again";
}

TEST_F(AutoplayMinigames, AMiniGameItCannotPlayIsGivenUpWithTheReason) {
  GameObject& bare = Engine::Instance().scene().CreateObject("Bare");
  Minigame& game = bare.AddComponent<Minigame>();
  Run(1);
  game.EnterMinigame(0);
  autoplay::Autoplay player;
  Run(3, &player);
  EXPECT_NE(player.progress().stuck.find("a mini-game this player cannot play: Bare"), std::string::npos)
      << "stuck: " << player.progress().stuck;
}

}  // namespace
}  // namespace grocer
