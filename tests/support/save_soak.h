// SaveSoak: the first store played headless for a long stretch (shelves restocked, the shopkeeper
// at the first till, the developer money key now and then), stopping after every `checkEvery`
// simulated seconds to check what a months-long save must keep: every saved value and every
// object position a finite number, the balance never below zero, the customers in the store
// bounded. Each broken rule is one line of the report.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "customers/customer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "support/customer_soak.h"

namespace grocer::testing {

struct SaveSoakOptions {
  uint32_t seed = 1;
  double seconds = 3600;     ///< simulated
  double checkEvery = 3600;  ///< simulated seconds between checks
  int maxCustomers = 40;     ///< more than this in the store at once is a runaway roster
};

struct SaveSoakReport {
  int checks = 0;
  int mostCustomers = 0;
  float balance = 0;
  std::vector<std::string> problems;
};

namespace save_soak_detail {

inline void CheckNow(const SaveSoakOptions& o, double at, SaveSoakReport& report) {
  ++report.checks;
  auto problem = [&](const std::string& what) {
    if (report.problems.size() < 20) report.problems.push_back("at " + std::to_string(at) + " s: " + what);
  };
  for (const auto& [key, value] : PlayerPrefs::All())
    if (value.type == PrefValue::Type::Float && !std::isfinite(value.f)) problem("saved \"" + key + "\" is not finite");
  for (GameObject* object : Engine::Instance().scene().AllObjects()) {
    glm::vec3 p = object->transform().position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      problem("object \"" + object->name + "\" is at a position that is not finite");
  }
  report.balance = PlayerPrefs::GetFloat("Currency");
  if (report.balance < 0) problem("the balance " + std::to_string(report.balance) + " is below zero");
  int customers = static_cast<int>(Engine::Instance().scene().FindObjectsOfType<Customer>().size());
  report.mostCustomers = std::max(report.mostCustomers, customers);
  if (customers > o.maxCustomers) problem(std::to_string(customers) + " customers in the store");
}

}  // namespace save_soak_detail

inline SaveSoakReport RunSaveSoak(const SaveSoakOptions& o) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  Random::InitState(o.seed);
  for (const char* key : {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves", "CheckOutZone_0Stage0CheckOut"})
    PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("QuestLevel", 3);
  Engine& engine = Engine::Instance();
  engine.LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  engine.Frame(Time::kFixedStep);
  if (GameObject* player = engine.scene().Find("Player"))
    if (GameObject* post = engine.scene().Find("Store/Stage0/TillArea/PlayerPoint"))
      player->transform().SetPosition(post->transform().position());

  SaveSoakReport report;
  const long long frames = static_cast<long long>(o.seconds / Time::kFixedStep);
  const long long checkFrames = std::max(1LL, static_cast<long long>(o.checkEvery / Time::kFixedStep));
  for (long long frame = 1; frame <= frames; ++frame) {
    if (frame % 60 == 0) soak_detail::Restock();
    engine.Frame(Time::kFixedStep);
    if (frame % checkFrames == 0) save_soak_detail::CheckNow(o, static_cast<double>(frame) * Time::kFixedStep, report);
  }
  engine.Reset();
  PlayerPrefs::Detach();
  return report;
}

}  // namespace grocer::testing
