// The first store at its busiest, headless: both shelves and both tills bought, every shelf kept
// stocked, the spawner at the demand level's crowd cap, the shopkeeper serving at the first till.
// BM_StoreFrame runs the real frame and reports simulated seconds per wall second (the goal is
// at least 300). BM_StoreFrameStages runs the same frame's stages one by one, in the frame's
// order, timing each: updates and routines (customers, tills, spawner, player), navigation,
// tweens, physics (trigger contacts), and the rest (input, starts, late updates, destruction, saves).
// BM_LastStageFrame is the grown store: every stage open, every zone bought (so every product
// type on sale and the demand level at its top, with its crowd limit), every till staffed.
// BM_LastStageFrameBaskets/N is that frame with N stray baskets lying about near the
// shopkeeper (the goal: /700 at most 1.15x /0), BM_LastStageCrowd/N with N customers inside
// (its realtime_multiple is 1/60 s over the time a frame takes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "checkout/check_out.h"
#include "core/saved_keys.h"
#include "customers/bascet_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawn.h"
#include "expansion/buy_trigger.h"
#include "expansion/store_control.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/tween_manager.h"
#include "platform/ui/ui_input.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"

namespace grocer {
namespace {

using Clock = std::chrono::steady_clock;

void Restock() {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager) return;
  for (auto& s : manager->shelves) {
    if (!s || !s->gameObject().activeInHierarchy() || s->filling) continue;
    std::vector<Transform*> empty = s->EmptySlots();
    if (empty.size() < 2) continue;
    s->SetToGettingItemCount(s->toGettingItemCount() + static_cast<int>(empty.size()));
    for (Transform* slot : empty) {
      s->AddItem(slot);
      slot->gameObject().SetActive(true);
    }
  }
}

// The bought store with the shopkeeper behind the first till; runs until the crowd is full.
void OpenBusyStore() {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  for (const char* key : {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves",
                          "CheckOutZone_0Stage0CheckOut", "CheckOutZone_1Stage0CheckOut"})
    PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("QuestLevel", 3);
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  Engine::Instance().Frame(Time::kFixedStep);
  if (CustomerSpawn* spawn = CustomerSpawn::Instance()) {
    spawn->minSpawnInterval = 0.5f;
    spawn->maxSpawnInterval = 1.5f;
  }
  if (GameObject* player = Engine::Instance().scene().Find("Player"))
    if (GameObject* post = Engine::Instance().scene().Find("Store/Stage0/TillArea/PlayerPoint"))
      player->transform().SetPosition(post->transform().position());
  for (int i = 0; i < 30 * 60; ++i) {
    if (i % 60 == 0) Restock();
    Engine::Instance().Frame(Time::kFixedStep);
  }
}

// The grown store: every purchase zone bought, the last stage open, every till staffed (the
// staff stand in for the shopkeeper), full until the crowd limit is reached.
void OpenWholeStore() {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  const std::string scenePath = std::string(GROCER_ASSETS_DIR) + "/scenes/game.json";
  PlayerPrefs::SetInt("QuestLevel", 3);
  Engine::Instance().LoadSceneNow(scenePath);
  std::vector<std::string> bought;
  for (BuyTrigger* zone : Engine::Instance().scene().FindObjectsOfType<BuyTrigger>(true))
    bought.push_back(
        SavedKeys::ZoneBought(zone->name(), SavedKeys::StageNameOf(zone->gameObject()), zone->triggerType));
  StoreControl* store = Engine::Instance().scene().FindObjectOfType<StoreControl>(true);
  const int lastStage = store ? store->StageCount() - 1 : 0;
  Engine::Instance().Reset();
  for (const std::string& key : bought) PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt(SavedKeys::NavmeshLevel, lastStage);
  Engine::Instance().LoadSceneNow(scenePath);
  Engine::Instance().Frame(Time::kFixedStep);
  if (CustomerSpawn* spawn = CustomerSpawn::Instance()) {
    spawn->minSpawnInterval = 0.5f;
    spawn->maxSpawnInterval = 1.5f;
  }
  std::vector<CheckOut*> tills = Engine::Instance().scene().FindObjectsOfType<CheckOut>();
  for (int i = 0; i < 40 * 60; ++i) {
    if (i % 60 == 0) Restock();
    for (CheckOut* till : tills) till->playerIn = true;
    Engine::Instance().Frame(Time::kFixedStep);
  }
}

int Sales() {
  int n = 0;
  for (CheckOut* till : Engine::Instance().scene().FindObjectsOfType<CheckOut>()) n += till->sales;
  return n;
}

int CustomersInside() {
  CustomerManager* manager = CustomerManager::Instance();
  return manager ? manager->InsideCount() : 0;
}

void BM_StoreFrame(benchmark::State& state) {
  OpenBusyStore();
  const int salesBefore = Sales();
  int64_t frames = 0;
  double crowd = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    if (frames % 60 == 0) Restock();
    Engine::Instance().Frame(Time::kFixedStep);
    crowd += CustomersInside();
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["sim_s_per_wall_s"] = frames * Time::kFixedStep / wall;
  state.counters["customers"] = crowd / static_cast<double>(frames);
  state.counters["sales_per_min"] = (Sales() - salesBefore) / (frames * Time::kFixedStep / 60.0);
  Engine::Instance().Reset();
}
BENCHMARK(BM_StoreFrame)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

// The grown store's frame, measured; `everyFrame` runs before each one.
template <class Before>
void RunLastStage(benchmark::State& state, Before everyFrame) {
  std::vector<CheckOut*> tills = Engine::Instance().scene().FindObjectsOfType<CheckOut>();
  const int salesBefore = Sales();
  int64_t frames = 0;
  double crowd = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    if (frames % 60 == 0) Restock();
    for (CheckOut* till : tills) till->playerIn = true;
    everyFrame(frames);
    Engine::Instance().Frame(Time::kFixedStep);
    crowd += CustomersInside();
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["realtime_multiple"] = frames * Time::kFixedStep / wall;
  state.counters["sim_s_per_wall_s"] = frames * Time::kFixedStep / wall;
  state.counters["customers"] = crowd / static_cast<double>(frames);
  state.counters["crowd_limit"] = CustomerSpawn::Instance() ? CustomerSpawn::Instance()->maxMaxCustomer() : 0;
  state.counters["tills"] = static_cast<double>(tills.size());
  state.counters["sales_per_min"] = (Sales() - salesBefore) / (frames * Time::kFixedStep / 60.0);
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::Instance().colliders().size());
  state.counters["contacts"] = static_cast<double>(PhysicsWorld::Instance().contactCount());
  Engine::Instance().Reset();
}

void BM_LastStageFrame(benchmark::State& state) {
  OpenWholeStore();
  RunLastStage(state, [](int64_t) {});
}
BENCHMARK(BM_LastStageFrame)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

// Stray baskets put straight onto the floor around the player, as the basket manager would
// before it capped how many lie about.
void LayBaskets(int count) {
  BascetManager* manager = BascetManager::Instance();
  GameObject* player = Engine::Instance().scene().Find("Player");
  if (!manager || !player) return;
  const glm::vec3 centre = player->transform().position();
  for (int placed = 0, tries = 0; placed < count && tries < count * 20; ++tries) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(centre + Random::InsideUnitSphere() * manager->spawnRadius, manager->spawnRadius,
                                 NavMesh::AllAreas, hit))
      continue;
    if (Instantiate(manager->bascetPrefab, hit.position, glm::quat(1, 0, 0, 0))) ++placed;
  }
}

// One more customer at the first entrance, past the demand level's crowd limit.
void AddCustomer() {
  CustomerManager* manager = CustomerManager::Instance();
  CustomerSpawn* spawn = CustomerSpawn::Instance();
  if (!manager || !spawn || manager->enter.empty() || !manager->enter[0]) return;
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(manager->enter[0]->position(), CustomerSpawn::kEntranceReach, NavMesh::AllAreas, hit))
    return;
  GameObject* customer = Instantiate(spawn->customerPrefab);
  if (!customer) return;
  customer->SetActive(true);
  customer->transform().SetPosition(hit.position);
  if (auto* agent = customer->GetComponent<NavMeshAgent>()) {
    agent->SetEnabled(false);
    agent->SetEnabled(true);
  }
}

void BM_LastStageFrameBaskets(benchmark::State& state) {
  OpenWholeStore();
  Random::InitState(7);
  LayBaskets(static_cast<int>(state.range(0)));
  Engine::Instance().Frame(Time::kFixedStep);
  RunLastStage(state, [](int64_t) {});
}
BENCHMARK(BM_LastStageFrameBaskets)->Arg(0)->Arg(700)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

void BM_LastStageCrowd(benchmark::State& state) {
  OpenWholeStore();
  const int wanted = static_cast<int>(state.range(0));
  // Filled a customer every quarter second, then kept full.
  auto topUp = [wanted](int64_t frame) {
    if (frame % 15 == 0 && CustomersInside() < wanted) AddCustomer();
  };
  std::vector<CheckOut*> tills = Engine::Instance().scene().FindObjectsOfType<CheckOut>();
  for (int64_t i = 0; i < 40 * 60; ++i) {
    if (i % 60 == 0) Restock();
    for (CheckOut* till : tills) till->playerIn = true;
    topUp(i);
    Engine::Instance().Frame(Time::kFixedStep);
  }
  RunLastStage(state, topUp);
}
BENCHMARK(BM_LastStageCrowd)->Arg(50)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

void FrameStages(benchmark::State& state, bool staffed) {
  std::vector<CheckOut*> tills = Engine::Instance().scene().FindObjectsOfType<CheckOut>();
  Scene& scene = Engine::Instance().scene();
  double logic = 0, navigation = 0, tweens = 0, physics = 0, rest = 0;
  int64_t frames = 0;
  auto lap = [](Clock::time_point& t) {
    auto now = Clock::now();
    double s = std::chrono::duration<double, std::micro>(now - t).count();
    t = now;
    return s;
  };
  for (auto _ : state) {
    if (frames % 60 == 0) Restock();
    if (staffed)
      for (CheckOut* till : tills) till->playerIn = true;
    auto t = Clock::now();
    Input::NewFrame();
    UIInput::Route();
    Time::Advance(Time::kFixedStep);
    scene.RunStarts();
    rest += lap(t);
    scene.RunUpdates();
    RoutineScheduler::Instance().Resume();
    logic += lap(t);
    TweenManager::Instance().Update(Time::deltaTime, Time::unscaledDeltaTime);
    tweens += lap(t);
    PhysicsWorld::Instance().Step();
    physics += lap(t);
    NavigationWorld::Instance().Step(Time::deltaTime);
    navigation += lap(t);
    scene.RunLateUpdates();
    scene.FlushDestroyed();
    PlayerPrefs::Save();
    rest += lap(t);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["us_customers_logic"] = logic / n;
  state.counters["us_navigation"] = navigation / n;
  state.counters["us_tweens"] = tweens / n;
  state.counters["us_physics"] = physics / n;
  state.counters["contacts"] = static_cast<double>(PhysicsWorld::Instance().contactCount());
  state.counters["colliders"] = static_cast<double>(scene.FindObjectsOfType<Collider>().size());
  state.counters["us_rest"] = rest / n;
  state.counters["customers"] = CustomersInside();
  Engine::Instance().Reset();
}

void BM_StoreFrameStages(benchmark::State& state) {
  OpenBusyStore();
  FrameStages(state, false);
}
BENCHMARK(BM_StoreFrameStages)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

void BM_LastStageFrameStages(benchmark::State& state) {
  OpenWholeStore();
  FrameStages(state, true);
}
BENCHMARK(BM_LastStageFrameStages)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
