// The engine's services: one of each, made on first use, reset together by a fresh engine, and a
// whole store played twice across a reset ends in the same state.
#include "platform/engine_services.h"

#include <gtest/gtest.h>

#include <string>

#include "app/state_dump.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "support/customer_soak.h"

namespace grocer {
namespace {

struct CountingService : EngineService {
  int used = 0;
  int resets = 0;
  void Reset() override {
    used = 0;
    ++resets;
  }
};

TEST(EngineServices, OneOfEachIsKeptAndEveryOneIsResetByAFreshEngine) {
  CountingService& service = Engine::Services().Get<CountingService>();
  EXPECT_EQ(&service, &Engine::Services().Get<CountingService>()) << "the same service every time";
  service.used = 3;
  const int resetsBefore = service.resets;
  Engine::Instance().Reset();
  EXPECT_EQ(service.used, 0);
  EXPECT_EQ(service.resets, resetsBefore + 1);
}

// Plays four minutes of the first store with its shelves and till bought, the shopkeeper at the
// till and the shelves restocked every second, so that customers come, buy and pay; then dumps it.
nlohmann::json PlayFourMinutesOfABusyStore() {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  Random::InitState(7);
  for (const char* key :
       {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves", "CheckOutZone_0Stage0CheckOut"})
    PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("QuestLevel", 3);
  Engine& engine = Engine::Instance();
  engine.LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  engine.Frame(Time::kFixedStep);
  if (GameObject* player = engine.scene().Find("Player"))
    if (GameObject* post = engine.scene().Find("Store/Stage0/TillArea/PlayerPoint"))
      player->transform().SetPosition(post->transform().position());
  for (int frame = 0; frame < 4 * 60 * 60; ++frame) {
    if (frame % 60 == 0) testing::soak_detail::Restock();
    engine.Frame(Time::kFixedStep);
  }
  nlohmann::json state = DumpState();
  engine.Reset();
  PlayerPrefs::Detach();
  return state;
}

TEST(EngineServices, TheStorePlayedAgainAfterAResetEndsTheSame) {
  const nlohmann::json first = PlayFourMinutesOfABusyStore();
  const nlohmann::json second = PlayFourMinutesOfABusyStore();
  ASSERT_EQ(first.dump(1), second.dump(1)) << "state left over from the first run changed the second";
}

}  // namespace
}  // namespace grocer
