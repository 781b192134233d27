#include "customers/bascet_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "customers/bascet.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/transform.h"
#include "platform/transform_tweens.h"
#include "player/player_trigger.h"

namespace grocer {

// With three keys and t = 0.75, x is 1.5, so the result lies halfway between keys 1 and 2. At t =
// 1 the index is held at the last pair, which keeps i + 1 in range and yields the last key.
Color BascetColor(const std::vector<Color>& keys, float t) {
  if (keys.empty()) return Color::White();
  if (keys.size() == 1) return keys.front();
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

bool BascetManager::RandomSpawnOn() const { return PlayerPrefs::GetInt(SavedKeys::RandomBascet) == 1; }

void BascetManager::Start() {
  if (RandomSpawnOn()) StartSpawn();
}

void BascetManager::UnlockRandomSpawn() {
  PlayerPrefs::SetInt(SavedKeys::RandomBascet, 1);
  // Switched on twice, it still runs one chain of tries.
  if (!next_.IsActive()) StartSpawn();
}

void BascetManager::StartSpawn() {
  const glm::vec3 point = GetRandomPointOutsideCameraOnNavMesh();
  if (glm::length(point) < 1e-5f) {
    // Expected when the camera sees all of the floor near the player: the next try comes later.
    Log::Debug("Spawn point not found, skipping instantiation.");
    ++skipped;
    return;
  }
  GameObject* basket = Instantiate(bascetPrefab, point, glm::angleAxis(glm::radians(Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0)));
  if (!basket) return;
  if (Renderer* renderer = basket->GetComponentInChildren<Renderer>(true))
    renderer->material().SetColor("_BaseColor", BascetColor(gradient, Random::Range(0.0f, 1.0f)));
  ++placed;
  PruneLying();
  if (Bascet* stray = basket->GetComponent<Bascet>()) lying_.emplace_back(stray);
  while (static_cast<int>(lying_.size()) > std::max(maxStray, 1)) {
    Ref<Bascet> oldest = lying_.front();
    lying_.erase(lying_.begin());
    if (oldest) FadeAway(*oldest);
  }
}

// Picked up or handed in meanwhile: no longer the manager's to fade.
void BascetManager::PruneLying() {
  std::erase_if(lying_, [](const Ref<Bascet>& b) { return !b || !b->Lying(); });
}

int BascetManager::LyingCount() {
  PruneLying();
  return static_cast<int>(lying_.size());
}

// It can no longer be picked up the moment it starts to go.
void BascetManager::FadeAway(Bascet& basket) {
  for (Collider* collider : basket.gameObject().GetComponentsInChildren<Collider>(true)) collider->SetEnabled(false);
  ++faded;
  Ref<GameObject> going(basket.gameObject());
  Tweens::Scale(basket.transform(), glm::vec3(0), kFadeSeconds).SetEase(Ease::InBack).OnComplete([going] {
    if (going && !going->IsBeingDestroyed()) going->scene().Destroy(*going.Get());
  });
}

glm::vec3 BascetManager::GetRandomPointOutsideCameraOnNavMesh() {
  glm::vec3 found(0);
  bool any = false;
  PlayerTrigger* player = PlayerTrigger::Instance();
  if (maxAttempts > 0 && player) {
    const glm::vec3 centre = player->transform().position();
    for (int i = 0; i < maxAttempts && !any; ++i) {
      const glm::vec3 q = centre + Random::InsideUnitSphere() * spawnRadius;
      if (IsPointInCameraView(q)) continue;
      NavMeshHit hit;
      if (!NavMesh::SamplePosition(q, spawnRadius, NavMesh::AllAreas, hit)) continue;
      // The floor point is tested too: the mesh point near an unseen q may well be in view, and
      // a basket popping up before the player's eyes is what this all avoids.
      if (IsPointInCameraView(hit.position) || !FitsBasket(hit.position)) continue;
      found = hit.position;
      any = true;
    }
  }
  if (!any) Log::Debug("Valid spawn point not found after maximum attempts");
  ScheduleNext();
  return found;
}

// The walkable mesh keeps a margin from walls already; this keeps a basket out of shelves,
// counters and crates that stand on the floor without carving it.
bool BascetManager::FitsBasket(const glm::vec3& point) const {
  // The sphere's centre is 0.35 above the point and its radius 0.3, so its lowest part stays 0.05
  // clear of the floor, which would otherwise block every spot. The player's own colliders don't
  // count.
  for (Collider* c : Physics::OverlapSphere(point + glm::vec3(0, kClearance + 0.05f, 0), kClearance, Physics::AllLayers, false))
    if (!c->GetComponentInParent<PlayerTrigger>()) return false;
  return true;
}

bool BascetManager::IsPointInCameraView(const glm::vec3& point) const {
  const Camera* camera = mainCamera ? mainCamera.Get() : Camera::main();
  // With no camera at all, every point counts as out of view.
  if (!camera) return false;
  const glm::vec3 v = camera->WorldToViewportPoint(point);
  // The depth test matters because a point behind the camera can also project into the 0..1
  // square.
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0;
}

void BascetManager::ScheduleNext() {
  // Limits of 0 and 0 give 0.25 for both; a minimum of 20 with a maximum of 15 gives 20 for both,
  // so the range is never reversed.
  const float low = std::max(minRandom, kMinInterval), high = std::max(maxRandom, low);
  // Killing the pending call keeps a single chain even when StartSpawn is called from elsewhere.
  next_.Kill();
  next_ = Tweens::DelayedCall(Random::Range(low, high), [this] { StartSpawn(); }).SetLink(*this);
}

void BascetManager::Describe(nlohmann::json& out) const {
  out["bascetManager"] = {{"on", RandomSpawnOn()}, {"placed", placed}, {"skipped", skipped}, {"faded", faded}};
}

}  // namespace grocer

using grocer::BascetManager;
GROCER_COMPONENT(BascetManager, t) {
  t.Field("gradient", &BascetManager::gradient);
  t.Field("bascetPrefab", &BascetManager::bascetPrefab);
  t.Field("minRandom", &BascetManager::minRandom);
  t.Field("maxRandom", &BascetManager::maxRandom);
  t.Field("mainCamera", &BascetManager::mainCamera);
  t.Field("spawnRadius", &BascetManager::spawnRadius);
  t.Field("navMeshLayerMask", &BascetManager::navMeshLayerMask);
  t.Field("maxAttempts", &BascetManager::maxAttempts);
  t.Field("maxStray", &BascetManager::maxStray);
  t.Method("UnlockRandomSpawn", &BascetManager::UnlockRandomSpawn);
  t.Method("StartSpawn", &BascetManager::StartSpawn);
}
