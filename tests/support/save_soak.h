// SaveSoak: the first store played headless for a long stretch (shelves restocked, the shopkeeper
// at the first till, the developer money key now and then), stopping after every `checkEvery`
// simulated seconds to check what a months-long save must keep: every saved value and every
// object position a finite number, the balance never below zero and equal to its books, the
// customers in the store bounded, and every crate, product and note accounted for (the stock
// ledger). Halfway it can restart the game on the same save, and checks that everything in the
// store then comes back. Each broken rule is one line of the report. CheckRunningStore takes any
// running game, so other drivers (an autoplay run) can use the same checks.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/stock_ledger.h"
#include "core/economy_manager.h"
#include "core/money_books.h"
#include "core/saved_keys.h"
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
  bool restartHalfway = false;  ///< reload the game on the same save halfway through
};

struct SaveSoakReport {
  int checks = 0;
  int mostCustomers = 0;
  float balance = 0;
  StockLedger ledger;  ///< at the last check
  int restarts = 0;
  std::vector<std::string> problems;
};

struct StoreCheckLimits {
  int maxCustomers = 40;
};

// What must hold in any running store at any frame; one line per broken rule.
inline std::vector<std::string> CheckRunningStore(const StoreCheckLimits& limits, int* customersSeen = nullptr) {
  std::vector<std::string> found;
  for (const auto& [key, value] : PlayerPrefs::All())
    if (value.type == PrefValue::Type::Float && !std::isfinite(value.f)) found.push_back("saved \"" + key + "\" is not finite");
  for (GameObject* object : Engine::Instance().scene().AllObjects()) {
    glm::vec3 p = object->transform().position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      found.push_back("object \"" + object->name + "\" is at a position that is not finite");
  }
  const float balance = PlayerPrefs::GetFloat(std::string(SavedKeys::Currency));
  if (balance < 0) found.push_back("the balance " + std::to_string(balance) + " is below zero");
  const MoneyBooks books = ReadMoneyBooks();
  if (!BooksAgree(balance, books))
    found.push_back("the balance " + std::to_string(balance) + " is not opening " + std::to_string(books.opening) +
                    " + earned " + std::to_string(books.earned) + " - spent " + std::to_string(books.spent));
  int customers = static_cast<int>(Engine::Instance().scene().FindObjectsOfType<Customer>().size());
  if (customersSeen) *customersSeen = customers;
  if (customers > limits.maxCustomers) found.push_back(std::to_string(customers) + " customers in the store");
  for (const std::string& line : LedgerProblems(ReadLedger(Engine::Instance().scene()))) found.push_back(line);
  return found;
}

// What a restart must bring back: everything in the store before it is restored after it.
// Products in customers' baskets leave with the customers; notes of a payment still landing are
// kept by the save as if on the pile.
inline std::vector<std::string> CheckRestored(const StockLedger& before, const StockLedger& after) {
  std::vector<std::string> found;
  auto same = [&](const char* what, int was, int back) {
    if (was != back) found.push_back(std::string(what) + ": " + std::to_string(was) + " before the restart, " + std::to_string(back) + " after");
  };
  same("crates on spots and in hands", before.cratesOnSpots + before.cratesCarried, after.cratesRestored);
  // A piece in a counter attendant's hands is still saved on its display.
  same("products on shelves", before.productsOnShelves + before.piecesAtCounters, after.productsRestored);
  same("notes on piles and landing", before.notesSaved, after.notesRestored);
  return found;
}

namespace save_soak_detail {

inline void CheckNow(const SaveSoakOptions& o, double at, SaveSoakReport& report) {
  ++report.checks;
  auto problem = [&](const std::string& what) {
    if (report.problems.size() < 20) report.problems.push_back("at " + std::to_string(at) + " s: " + what);
  };
  int customers = 0;
  for (const std::string& line : CheckRunningStore({o.maxCustomers}, &customers)) problem(line);
  report.balance = PlayerPrefs::GetFloat("Currency");
  report.mostCustomers = std::max(report.mostCustomers, customers);
  report.ledger = ReadLedger(Engine::Instance().scene());
}

// Starts the game on the save as it is, as a new run of the program would.
inline void StartStore() {
  Engine& engine = Engine::Instance();
  engine.Reset();
  engine.LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  engine.Frame(Time::kFixedStep);
  if (GameObject* player = engine.scene().Find("Player"))
    if (GameObject* post = engine.scene().Find("Store/Stage0/TillArea/PlayerPoint"))
      player->transform().SetPosition(post->transform().position());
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
  save_soak_detail::StartStore();

  SaveSoakReport report;
  const long long frames = static_cast<long long>(o.seconds / Time::kFixedStep);
  const long long checkFrames = std::max(1LL, static_cast<long long>(o.checkEvery / Time::kFixedStep));
  for (long long frame = 1; frame <= frames; ++frame) {
    if (frame % 60 == 0) soak_detail::Restock();
    engine.Frame(Time::kFixedStep);
    const double at = static_cast<double>(frame) * Time::kFixedStep;
    if (frame % checkFrames == 0) save_soak_detail::CheckNow(o, at, report);
    if (o.restartHalfway && frame == frames / 2) {
      const StockLedger before = ReadLedger(engine.scene());
      save_soak_detail::StartStore();
      ++report.restarts;
      for (const std::string& line : CheckRestored(before, ReadLedger(engine.scene())))
        if (report.problems.size() < 20) report.problems.push_back("restart at " + std::to_string(at) + " s: " + line);
    }
  }
  engine.Reset();
  PlayerPrefs::Detach();
  return report;
}

}  // namespace grocer::testing
