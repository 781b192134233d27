/*
 * Brings customers in through two kinds of routine: one endless check that books places, and one
 * short wait per booked customer that ends in SpawnCustomer. The two share currentCount, which
 * rises at booking, so customers still waiting already count against the limit. Limits follow the
 * demand level and entrances the area level. Both are looked up again at each use, so progress in
 * the store takes effect without restarting the check.
 */
#include "customers/customer_spawn.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "customers/crowd_rules.h"
#include "customers/customer_manager.h"
#include "customers/customer_produck_control.h"
#include "expansion/store_control.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_loader.h"

namespace grocer {

namespace {
float Draw(float a, float b) { return Random::Range(a, b); }
}  // namespace

int CustomerSpawn::DemandLevel() const {
  CustomerProduckControl* demand = CustomerProduckControl::Instance();
  return demand ? demand->TargetProducts() : 0;
}

int CustomerSpawn::maxCustomers() const { return MaxCustomers(DemandLevel()); }
int CustomerSpawn::maxMaxCustomer() const { return MaxMaxCustomer(DemandLevel()); }
int CustomerSpawn::AreaLevel() const {
  // The store's own reading, clamped to its stages; a scene without stage control reads the key.
  StoreControl* store = StoreControl::Existing();
  if (store && store->gameObject().activeInHierarchy()) return store->AreaLevel();
  return std::max(PlayerPrefs::GetInt(SavedKeys::NavmeshLevel, 0), 0);
}

void CustomerSpawn::Start() {
  // Strictly past the threshold: a saved quest of 3 starts spawning at once, while 2 or less waits
  // for a call to StartSpawn.
  if (PlayerPrefs::GetInt(SavedKeys::QuestLevel, 0) > kStartQuestLevel) StartSpawn();
}

void CustomerSpawn::Update() {
  if (Input::GetKeyDown(Key::K)) SpawnCustomer();
}

// Several scene events may ask for spawning; one repeating check is enough.
void CustomerSpawn::StartSpawn() {
  if (tween.IsRunning()) return;
  // The period is drawn once and kept for every later check. A change of minSpawnInterval while
  // the check runs affects only the per-customer waits that Repeat draws afterwards.
  tween = StartRoutine(Repeat(SpawnPeriod(currentCount, minSpawnInterval, maxSpawnInterval, Draw)));
}

Routine CustomerSpawn::Repeat(float period) {
  for (;;) {
    // A period of zero must still wait a frame, or this endless loop would never hand control
    // back.
    if (period > 0) co_await Wait::Seconds(period);
    else co_await Wait::NextFrame();
    // The limit itself passes the test: with a limit of 5, a count of 5 books one more and the
    // count becomes 6.
    if (currentCount <= maxCustomers()) {
      // Raised before the delay is drawn, so SpawnDelay sees a crowd that includes this customer.
      ++currentCount;
      StartRoutine(SpawnAfter(SpawnDelay(currentCount, minSpawnInterval, maxSpawnInterval, Draw)));
    }
  }
}

Routine CustomerSpawn::SpawnAfter(float wait) {
  if (wait > 0) co_await Wait::Seconds(wait);
  SpawnCustomer();
}

// Calls must come in on/off pairs, because nothing remembers the original interval: 2 becomes 1
// and then 2 again, but two activations in a row give 0.5.
void CustomerSpawn::SetsMegaphoneSpeed(bool active) { minSpawnInterval *= active ? 0.5f : 2.0f; }

void CustomerSpawn::SpawnCustomer() {
  CustomerManager* manager = CustomerManager::Instance();
  if (!manager) return;
  // A second limit, tested after the wait against the manager's own inside count. Giving the place
  // back lets a later check book another customer.
  if (manager->InsideCount() >= maxMaxCustomer()) {
    --currentCount;  // the scheduled customer is dropped
    return;
  }
  int e = EntranceIndex(AreaLevel(), static_cast<int>(manager->enter.size()),
                        [](int a, int b) { return Random::Range(a, b); });
  if (e < 0 || !manager->enter[static_cast<size_t>(e)]) return;
  NavMeshHit hit;
  // One kept sample per entrance, matched by index. The list only grows, so adding entrances keeps
  // the samples of the earlier ones.
  if (entranceFloors_.size() < manager->enter.size()) entranceFloors_.resize(manager->enter.size());
  if (!entranceFloors_[static_cast<size_t>(e)].Sample(manager->enter[static_cast<size_t>(e)]->position(),
                                                      kEntranceReach, NavMesh::AllAreas, hit))
    return;  // no floor near the entrance: the pending place stays counted
  GameObject* customer = Instantiate(customerPrefab);
  if (!customer) return;
  customer->SetActive(true);
  customer->transform().SetPosition(hit.position);
  if (auto* agent = customer->GetComponent<NavMeshAgent>()) {
    // Off and on again: the agent joins the crowd where the customer now stands.
    agent->SetEnabled(false);
    agent->SetEnabled(true);
  }
  ++spawned;
}

}  // namespace grocer

using grocer::CustomerSpawn;
GROCER_COMPONENT(CustomerSpawn, t) {
  t.Field("customerPrefab", &CustomerSpawn::customerPrefab);
  t.Field("vipCustomerPrefab", &CustomerSpawn::vipCustomerPrefab);
  t.Field("minSpawnInterval", &CustomerSpawn::minSpawnInterval);
  t.Field("maxSpawnInterval", &CustomerSpawn::maxSpawnInterval);
  t.Field("minCustomers", &CustomerSpawn::minCustomers);
  t.Field("currentCount", &CustomerSpawn::currentCount);
  t.Method("StartSpawn", &CustomerSpawn::StartSpawn);
  t.Method("SpawnCustomer", &CustomerSpawn::SpawnCustomer);
  t.Method("SetsMegaphoneSpeed", &CustomerSpawn::SetsMegaphoneSpeed);
}
