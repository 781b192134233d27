#include "report/run_sampler.h"

#include <glm/geometric.hpp>

#include "checkout/check_out.h"
#include "core/economy_manager.h"
#include "core/saved_keys.h"
#include "customers/popularity_control.h"
#include "expansion/store_control.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "player/player_movement.h"
#include "player/player_trigger.h"

namespace grocer {

RunSampler::RunSampler(double intervalSeconds) { series_.intervalSeconds = intervalSeconds; }

RunSampler::~RunSampler() { Detach(); }

void RunSampler::Detach() {
  if (economy_) economy_->AddingMoney.Remove(incomeListener_);
  economy_.Reset();
}

// The store's parts are found again whenever a scene brought new ones: the loading scene has
// none, the store scene has them all. A scene without a balance is searched every frame, but
// such a scene is only ever a test's small one.
void RunSampler::Attach() {
  Detach();
  Scene& scene = Engine::Instance().scene();
  economy_ = scene.FindObjectOfType<EconomyManager>(true);
  if (economy_) incomeListener_ = economy_->AddingMoney.Add([this](int amount) { incomeTotal_ += amount; });
  Ref<PlayerMovement> player = scene.FindObjectOfType<PlayerMovement>(true);
  // A new shopkeeper has not stood anywhere yet.
  if (!(player == player_)) hasLastPosition_ = false;
  player_ = player;
  trigger_ = scene.FindObjectOfType<PlayerTrigger>(true);
  store_ = scene.FindObjectOfType<StoreControl>(true);
  tills_.clear();
  for (CheckOut* till : scene.FindObjectsOfType<CheckOut>(true)) tills_.emplace_back(till);
}

// Idle: the store's clock runs, the stick is at rest and the shopkeeper stands still without
// anything in hand to finish (a refill, a payment, a customer at the till).
bool RunSampler::ShopkeeperIdle() {
  if (!player_) return false;
  glm::vec3 position = player_->transform().position();
  bool still = hasLastPosition_ && glm::distance(position, lastPosition_) < kStillDistance;
  lastPosition_ = position;
  hasLastPosition_ = true;
  if (!still || Time::timeScale <= 0 || glm::length(player_->StickValue()) > 0) return false;
  if (trigger_ && (trigger_->transferring || trigger_->lastRoutine.IsRunning())) return false;
  for (const Ref<CheckOut>& till : tills_)
    if (till && till->playerIn && !till->CashierHired() && !till->customers.empty()) return false;
  return true;
}

void RunSampler::AfterFrame() {
  if (!economy_) Attach();
  if (ShopkeeperIdle()) idleSeconds_ += Time::unscaledDeltaTime;
  // A mini-game, the day's end or an offer panel holds the store until the player acts.
  if (Time::timeScale <= 0) stoppedSeconds_ += Time::unscaledDeltaTime;
  const double now = Time::unscaledTime;
  RunSeries::NoteFirst(series_.questReached, PlayerPrefs::GetInt(SavedKeys::QuestLevel, 0), now);
  RunSeries::NoteFirst(series_.stageReached,
                       store_ ? store_->AreaLevel() : PlayerPrefs::GetInt(SavedKeys::NavmeshLevel, 0), now);
  if (sampledOnce_ && now < nextSample_ - 1e-6) return;
  // Tills bought since are in the scene already, only inactive; a fresh look costs little here.
  Attach();
  series_.Add(Read());
  sampledOnce_ = true;
  nextSample_ += series_.intervalSeconds;
}

void RunSampler::Finish() {
  if (!economy_) Attach();
  series_.Add(Read());
}

RunSample RunSampler::Read() const {
  RunSample s;
  s.seconds = Time::unscaledTime;
  s.balance = economy_ ? economy_->Currency() : SavedBalance(PlayerPrefs::GetFloat(SavedKeys::Currency, 0));
  s.incomeTotal = incomeTotal_;
  s.incomePerMinute = IncomePerMinute(series_.samples, incomeTotal_, s.seconds);
  for (const Ref<CheckOut>& till : tills_)
    if (till) s.customersServed += till->sales;
  s.popularity = SanePopularity(PlayerPrefs::GetFloat(SavedKeys::Popularity, PopularityControl::kDefaultPopularity));
  s.stage = store_ ? store_->AreaLevel() : PlayerPrefs::GetInt(SavedKeys::NavmeshLevel, 0);
  s.questLevel = PlayerPrefs::GetInt(SavedKeys::QuestLevel, 0);
  s.idleSeconds = idleSeconds_;
  s.stoppedSeconds = stoppedSeconds_;
  return s;
}

}  // namespace grocer
