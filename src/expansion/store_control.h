// StoreControl: the store's growth. It owns the stages in opening order and one navigation
// surface per stage, and keeps the current stage index under the saved key "NavmeshLevel". At
// launch it rebuilds the store for the saved stage at once; when a stage is bought it switches
// walls and walkable area in that frame, then flies the old stage's temporary pieces out and the
// new stage's pieces in, each landing with a dust puff.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/routine.h"
#include "platform/tween_ease.h"

namespace grocer {

class NavMeshSurface;
class StoreStage;

// The stage a saved index stands for: within 0 .. stageCount − 1 (0 when there are no stages).
int ClampStageIndex(int saved, int stageCount);
// Orders of the fly animations: fly-out takes the largest x first, fly-in the smallest; equal
// x goes lowest first in both. Returns indices into `positions` (world positions).
std::vector<size_t> FlyOutOrder(const std::vector<glm::vec3>& positions);
std::vector<size_t> FlyInOrder(const std::vector<glm::vec3>& positions);

class StoreControl : public Singleton<StoreControl> {
 public:
  static constexpr float kFlyOutDelay = 1.5f;      ///< seconds after the purchase the old pieces go
  static constexpr float kLift = 10;               ///< world units a piece rises or drops
  static constexpr float kRiseSeconds = 0.25f;     ///< an old piece rising
  static constexpr float kShrinkSeconds = 0.125f;  ///< then shrinking away
  static constexpr float kGrowSeconds = 0.25f;     ///< a new piece growing to its size
  static constexpr float kDropSeconds = 0.125f;    ///< while it drops into place
  static constexpr float kStagger = 0.05f;         ///< seconds between two pieces
  static constexpr glm::vec3 kDustOffset{-2.5f, 0, 2.5f};  ///< local place of a landing's dust
  static constexpr glm::vec3 kDustScale{3, 3, 3};
  static constexpr glm::vec3 kWallScale{1, 0.1f, 1};  ///< a "Wall" piece's finished scale

  std::vector<Ref<StoreStage>> storeStages;            ///< index = stage number
  std::vector<Ref<NavMeshSurface>> navigationSurfaces;  ///< one per stage, same order
  std::vector<Ref<Transform>> takablePoints;           ///< where timed pickups may appear
  Ease flyEase = Ease::OutQuad;                         ///< the rises and drops of flying pieces

  // The current stage: the saved index, clamped to the stages there are.
  int AreaLevel() const;
  // Advances to the next stage (a bought stage zone, or the developer key O). At the last stage
  // it changes nothing and says so in the log.
  void UpgaredeDataLevel();
  // Applies the current stage: at launch with no animation, else after a purchase.
  void SetNavMeshData(bool start);

  int StageCount() const { return static_cast<int>(storeStages.size()); }
  // The stage number of `stage`, or -1 when it is not one of the stages.
  int StageIndexOf(const StoreStage& stage) const;

  void Awake() override;
  void Update() override;
  // The stage open and how many there are, so a script can tell when the store is complete.
  void Describe(nlohmann::json& out) const override;

 private:
  void ShowWalls(int level);
  void ShowSurface(int level, bool bakeNow);
  Routine FlyOut(std::vector<Ref<GameObject>> pieces);
  Routine FlyIn();
  void Land(GameObject& piece);
};

}  // namespace grocer
