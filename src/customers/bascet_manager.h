// BascetManager: once stray baskets are switched on ("RandomBascet"), a basket turns up now and
// then on the walkable floor near the shopkeeper but out of the camera's view, for the player to
// gather and hand in at the basket return point. A try that finds no fitting place is skipped and
// the next one still comes after the interval; one try never searches longer than `maxAttempts`.
// Only a few lie about at once: when one more turns up than `maxStray` allows, the oldest one
// still lying fades away, so a long session neither piles baskets up nor slows down.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "core/singleton.h"
#include "platform/color.h"
#include "platform/ref.h"
#include "platform/template_ref.h"
#include "platform/tween.h"

namespace grocer {

class Bascet;
class Camera;

class BascetManager : public Singleton<BascetManager> {
 public:
  static constexpr float kMinInterval = 0.25f;   ///< seconds; a zero range in the scene cannot spin
  static constexpr float kClearance = 0.3f;      ///< world units free of solid things around a basket
  static constexpr float kFadeSeconds = 0.5f;    ///< an old basket shrinks away over this

  std::vector<Color> gradient;    ///< basket colours, evenly spread over 0..1
  TemplateRef bascetPrefab;       ///< a stray basket
  float minRandom = 8;            ///< seconds between two tries, at least
  float maxRandom = 15;           ///< and at most
  Ref<Camera> mainCamera;         ///< null: the main camera
  float spawnRadius = 6;          ///< world units around the player searched, and the mesh search distance
  int navMeshLayerMask = -1;      ///< kept for the scene; placement uses every area
  int maxAttempts = 100;          ///< tries per placement
  int maxStray = 5;               ///< baskets lying about at once [Limit: >= 1]

  bool RandomSpawnOn() const;
  void UnlockRandomSpawn();
  // One placement try; schedules the next.
  void StartSpawn();
  // A point near the player, on the walkable floor, out of view and clear of walls; the zero
  // vector when none was found. Schedules the next try.
  glm::vec3 GetRandomPointOutsideCameraOnNavMesh();
  bool IsPointInCameraView(const glm::vec3& point) const;

  int placed = 0;    ///< baskets placed since start (the state dump)
  int skipped = 0;   ///< tries that found no place
  int faded = 0;     ///< old baskets that faded away to make room

  // Stray baskets placed by this manager that still lie where they were put (not picked up, not
  // fading away).
  int LyingCount();

  void Start() override;
  void Describe(nlohmann::json& out) const override;

 private:
  bool FitsBasket(const glm::vec3& point) const;
  void ScheduleNext();
  void PruneLying();
  void FadeAway(Bascet& basket);
  Tween next_;
  std::vector<Ref<Bascet>> lying_;  // placed and still lying, oldest first
};

// The colour of a basket at t in 0..1 of the gradient's keys.
Color BascetColor(const std::vector<Color>& keys, float t);

}  // namespace grocer
