// AutoplaySoak: the game playing itself (the `--autoplay` player, with a person's input only) for
// a long stretch on one save, stopping after every `checkEvery` simulated seconds to check what
// a long-played save must keep (CheckRunningStore: finite values and positions, a balance never
// below zero that agrees with its books, a bounded roster, every crate, product and note
// accounted for). At `restartAt` the game starts again on the same save, as a new run of the
// program would, and must bring back everything that was in the store. Once the last stage is
// open the report counts what the player still does in free play: crates stocked, notes banked.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/stock_ledger.h"
#include "autoplay/autoplay.h"
#include "customers/bascet.h"
#include "customers/bascet_base.h"
#include "customers/bascet_manager.h"
#include "platform/ads/ads_provider.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "support/save_soak.h"

namespace grocer::testing {

struct AutoplaySoakOptions {
  uint32_t seed = 1;
  double seconds = 3600;        ///< simulated
  double checkEvery = 3600;     ///< simulated seconds between checks
  double restartAt = -1;        ///< simulated seconds; below zero: no restart
  int maxCustomers = 40;        ///< more than this in the store at once is a runaway roster
  std::vector<std::pair<std::string, int>> startInts;  ///< saved values the save begins with
  std::vector<std::pair<std::string, float>> startFloats;
};

struct AutoplaySoakReport {
  int checks = 0;
  int restarts = 0;
  int mostCustomers = 0;
  double completeAt = -1;      ///< simulated seconds when the last stage was open and nothing was left to buy
  float balance = 0;
  int stage = 0;
  int questLevel = 0;
  // Free play, from `completeAt` on (over every session of it):
  int freePlayCratesEmptied = 0;  ///< crates emptied on shelves
  int freePlayNotesBanked = 0;
  int freePlaySold = 0;
  int basketsReturned = 0;  ///< stray baskets handed in (over every session)
  int basketsLying = 0;     ///< stray baskets lying about at the end
  int basketsFaded = 0;     ///< stray baskets that faded away, nobody having gathered them
  std::vector<std::string> problems;
};

namespace autoplay_soak_detail {

constexpr double kLoadingLimitSeconds = 60;  ///< simulated: a loading scene this slow has failed

// The game as `--headless` starts it: its screen size and adverts, the loading scene, then the
// store on the save, with the player where the store puts it.
inline void StartGame() {
  Engine& engine = Engine::Instance();
  engine.Reset();
  Input::SetScreenSize(540, 960);
  AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
  const std::string scenes = std::string(GROCER_ASSETS_DIR) + "/scenes/";
  engine.buildScenes = {scenes + "loading.json", scenes + "game.json"};
  engine.LoadSceneNow(engine.buildScenes.front());
  // The loading scene's few seconds, hands off, until the store stands.
  while (engine.activeSceneIndex() < 1 && Time::time < kLoadingLimitSeconds) engine.Frame(Time::kFixedStep);
  engine.Frame(Time::kFixedStep);  // the store's objects start and restore what the save holds
  // Staff that their hire zones switch on in that frame start, and take back their carried
  // crates, in the next one.
  engine.Frame(Time::kFixedStep);
}

// What free play added in one session since `from` (the ledger counts per session).
inline void AddFreePlay(const StockLedger& from, const StockLedger& to, AutoplaySoakReport& report) {
  report.freePlayCratesEmptied += to.cratesEmptied - from.cratesEmptied;
  report.freePlayNotesBanked += to.notesBanked - from.notesBanked;
  report.freePlaySold += to.productsSold - from.productsSold;
}

// Stray baskets of one session: handed in, and faded away ungathered.
inline void CountBaskets(Scene& scene, AutoplaySoakReport& report) {
  for (BascetBase* base : scene.FindObjectsOfType<BascetBase>()) report.basketsReturned += base->returned;
  for (BascetManager* manager : scene.FindObjectsOfType<BascetManager>()) report.basketsFaded += manager->faded;
}

}  // namespace autoplay_soak_detail

inline AutoplaySoakReport RunAutoplaySoak(const AutoplaySoakOptions& o) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  Random::InitState(o.seed);
  for (const auto& [key, value] : o.startInts) PlayerPrefs::SetInt(key, value);
  for (const auto& [key, value] : o.startFloats) PlayerPrefs::SetFloat(key, value);
  Engine& engine = Engine::Instance();
  autoplay_soak_detail::StartGame();
  auto player = std::make_unique<autoplay::Autoplay>();

  AutoplaySoakReport report;
  auto problem = [&](double at, const std::string& what) {
    if (report.problems.size() < 20) report.problems.push_back("at " + std::to_string(at) + " s: " + what);
  };
  std::optional<StockLedger> freePlayFrom;  // the ledger when free play began in this session
  const long long frames = std::llround(o.seconds / Time::kFixedStep);
  const long long checkFrames = std::max(1LL, std::llround(o.checkEvery / Time::kFixedStep));
  const long long restartFrame = o.restartAt < 0 ? -1 : std::llround(o.restartAt / Time::kFixedStep);
  for (long long frame = 1; frame <= frames; ++frame) {
    player->BeforeFrame();
    engine.Frame(Time::kFixedStep);
    const double at = static_cast<double>(frame) * Time::kFixedStep;
    if (player->progress().complete && !freePlayFrom) {
      if (report.completeAt < 0) report.completeAt = at;
      freePlayFrom = ReadLedger(engine.scene());
    }
    if (frame % checkFrames == 0 || frame == frames) {
      ++report.checks;
      int customers = 0;
      for (const std::string& line : CheckRunningStore({o.maxCustomers}, &customers)) problem(at, line);
      report.mostCustomers = std::max(report.mostCustomers, customers);
    }
    if (frame == restartFrame) {
      const StockLedger before = ReadLedger(engine.scene());
      if (freePlayFrom) autoplay_soak_detail::AddFreePlay(*freePlayFrom, before, report);
      autoplay_soak_detail::CountBaskets(engine.scene(), report);
      autoplay_soak_detail::StartGame();
      player = std::make_unique<autoplay::Autoplay>();
      freePlayFrom.reset();
      ++report.restarts;
      for (const std::string& line : CheckRestored(before, ReadLedger(engine.scene()))) problem(at, "restart: " + line);
    }
  }
  if (freePlayFrom) autoplay_soak_detail::AddFreePlay(*freePlayFrom, ReadLedger(engine.scene()), report);
  autoplay_soak_detail::CountBaskets(engine.scene(), report);
  for (Bascet* basket : engine.scene().FindObjectsOfType<Bascet>()) report.basketsLying += basket->Lying() ? 1 : 0;
  report.balance = player->progress().balance;
  report.stage = player->progress().stage;
  report.questLevel = player->progress().questLevel;
  engine.Reset();
  PlayerPrefs::Detach();
  return report;
}

}  // namespace grocer::testing
