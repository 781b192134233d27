/*
 * Moves the store from stage to stage and restores the saved stage at launch. The saved index is
 * the shared state: AreaLevel reads it clamped, and UpgaredeDataLevel writes the next one before
 * the change begins. SetNavMeshData then either sets the stages in place at once, at launch, or
 * starts the animated change, in which FlyOut removes the previous stage's pieces, shows the new
 * stage and hands over to FlyIn. Walls and navigation surface switch immediately, without waiting
 * for the animation.
 */
#include "expansion/store_control.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

#include "core/object_pooler.h"
#include "core/saved_keys.h"
#include "expansion/nav_mesh_update.h"
#include "expansion/new_area_buy.h"
#include "expansion/store_stage.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/player_prefs.h"
#include "platform/render/particle_system.h"
#include "platform/transform_tweens.h"
#include "platform/tween.h"

namespace grocer {

// With 3 stages a saved 7 gives 2 and a saved -1 gives 0. With no stages it still returns 0, which
// is no valid index, so code that indexes with the result must check the count.
int ClampStageIndex(int saved, int stageCount) {
  if (stageCount <= 0) return 0;
  return std::clamp(saved, 0, stageCount - 1);
}

namespace {

// Returns indices into positions. Pieces go by x in the requested direction, then lower y first;
// the stable sort leaves pieces that tie on both in list order.
std::vector<size_t> Ordered(const std::vector<glm::vec3>& positions, bool largestXFirst) {
  std::vector<size_t> order(positions.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const glm::vec3 &p = positions[a], &q = positions[b];
    if (p.x != q.x) return largestXFirst ? p.x > q.x : p.x < q.x;
    return p.y < q.y;
  });
  return order;
}

// The pieces of a list that still exist, in the given fly order.
std::vector<Ref<GameObject>> Sorted(const std::vector<Ref<GameObject>>& pieces, bool largestXFirst) {
  std::vector<Ref<GameObject>> alive;
  for (const auto& p : pieces)
    if (p) alive.push_back(p);
  std::vector<glm::vec3> positions;
  for (const auto& p : alive) positions.push_back(p->transform().position());
  std::vector<Ref<GameObject>> sorted;
  for (size_t i : Ordered(positions, largestXFirst)) sorted.push_back(alive[i]);
  return sorted;
}

}  // namespace

// For x values 1, 5, 3 this gives 1, 2, 0, and FlyInOrder gives 0, 2, 1.
std::vector<size_t> FlyOutOrder(const std::vector<glm::vec3>& positions) { return Ordered(positions, true); }
std::vector<size_t> FlyInOrder(const std::vector<glm::vec3>& positions) { return Ordered(positions, false); }

void StoreControl::Describe(nlohmann::json& out) const {
  out["store"] = {{"stage", AreaLevel()}, {"stages", StageCount()}};
}

int StoreControl::AreaLevel() const {
  return ClampStageIndex(PlayerPrefs::GetInt(SavedKeys::NavmeshLevel, 0), StageCount());
}

int StoreControl::StageIndexOf(const StoreStage& stage) const {
  for (size_t i = 0; i < storeStages.size(); ++i)
    if (storeStages[i].Get() == &stage) return static_cast<int>(i);
  return -1;
}

void StoreControl::Awake() { SetNavMeshData(true); }

void StoreControl::Update() {
  if (Input::GetKeyDown(Key::O)) UpgaredeDataLevel();
}

void StoreControl::UpgaredeDataLevel() {
  const int level = AreaLevel();
  if (level + 1 >= StageCount()) {
    Log::Info("The store is at its last stage (" + std::to_string(level) + "); there is no stage to open");
    return;
  }
  // Must come first: SetNavMeshData, the routines it starts and StageOpened take the level from
  // this key.
  PlayerPrefs::SetInt(SavedKeys::NavmeshLevel, level + 1);
  SetNavMeshData(false);
  // A zone that was just bought has its flag set and returns at once; the call matters for a zone
  // whose stage was opened by the key in Update.
  for (NewAreaBuy* zone : Engine::Instance().scene().FindObjectsOfType<NewAreaBuy>()) zone->StageOpened();
}

void StoreControl::SetNavMeshData(bool start) {
  if (!PlayerPrefs::HasKey(SavedKeys::NavmeshLevel)) PlayerPrefs::SetInt(SavedKeys::NavmeshLevel, 0);
  const int saved = PlayerPrefs::GetInt(SavedKeys::NavmeshLevel, 0);
  const int level = AreaLevel();
  if (start && saved != level && StageCount() > 0)
    // Kept as saved (a later version may have the stage); the store is built for the nearest one.
    Log::Warning("Saved store stage \"" + std::string(SavedKeys::NavmeshLevel) + "\" = " + std::to_string(saved) +
                 " is not one of the stages 0.." + std::to_string(StageCount() - 1) + "; the store opens at stage " +
                 std::to_string(level));
  if (start) {
    // The store as it stands at `level`: earlier stages' temporary pieces gone, every stage up to
    // it shown (its zone shows it too, but the stage index is what decides).
    for (int i = 0; i < level; ++i)
      if (StoreStage* stage = storeStages[static_cast<size_t>(i)].Get()) stage->DisableObject();
    // With no stages level is 0, so the count check is what keeps this from indexing an empty
    // list.
    for (int i = 0; i <= level && i < StageCount(); ++i)
      if (StoreStage* stage = storeStages[static_cast<size_t>(i)].Get()) stage->gameObject().SetActive(true);
  } else if (level > 0) {
    StoreStage* previous = storeStages[static_cast<size_t>(level - 1)].Get();
    std::vector<Ref<GameObject>> pieces;
    if (previous) pieces = Sorted(previous->visualDisableObj, true);
    // The lambda captures nothing and gets its data as parameters: those are kept in the
    // coroutine's frame, while captures would die with the lambda at the end of this statement,
    // before the delay is over.
    StartRoutine([](StoreControl* self, std::vector<Ref<GameObject>> list) -> Routine {
      co_await Wait::Seconds(kFlyOutDelay);
      co_await self->FlyOut(std::move(list));
    }(this, std::move(pieces)));
  }
  ShowWalls(level);
  // At launch the surface bakes when it starts, once every piece of the store has woken.
  ShowSurface(level, !start);
}

void StoreControl::ShowWalls(int level) {
  for (auto& stage : storeStages)
    if (stage && stage->myInvisibleWalls) stage->myInvisibleWalls->SetActive(false);
  if (level < StageCount())
    if (StoreStage* stage = storeStages[static_cast<size_t>(level)].Get())
      if (stage->myInvisibleWalls) stage->myInvisibleWalls->SetActive(true);
}

// The new surface is shown and baked before the others are hidden, so agents move straight
// from the old mesh to the new one and never stand on no mesh at all.
void StoreControl::ShowSurface(int level, bool bakeNow) {
  NavMeshSurface* current = level < static_cast<int>(navigationSurfaces.size())
                                ? navigationSurfaces[static_cast<size_t>(level)].Get()
                                : nullptr;
  if (current) {
    current->gameObject().SetActive(true);
    if (bakeNow) {
      // A surface with NavMeshUpdate is baked, or reactivated if it already has a mesh; one
      // without it is only activated.
      if (NavMeshUpdate* update = current->GetComponent<NavMeshUpdate>()) update->Bake();
      else current->Activate();
    }
  }
  for (auto& surface : navigationSurfaces)
    if (surface && surface.Get() != current) surface->gameObject().SetActive(false);
}

Routine StoreControl::FlyOut(std::vector<Ref<GameObject>> pieces) {
  for (auto& piece : pieces) {
    // Checked at its turn, since a piece can be destroyed during the waits between pieces.
    if (!piece) continue;
    Transform& t = piece->transform();
    Ref<GameObject> hide = piece;
    Sequence s = Tweens::CreateSequence();
    // The piece rises first and shrinks afterwards. The next piece starts after kStagger, without
    // waiting for this one to finish.
    s.Append(Tweens::MoveY(t, kLift, kRiseSeconds).SetRelative().SetEase(flyEase));
    s.Append(Tweens::Scale(t, glm::vec3(0), kShrinkSeconds));
    s.SetLink(*piece).OnComplete([hide] {
      if (hide) hide->SetActive(false);
    });
    co_await Wait::Seconds(kStagger);
  }
  // The stage may have moved on meanwhile: the newest one is lifted and shown.
  const int level = AreaLevel();
  StoreStage* stage = level < StageCount() ? storeStages[static_cast<size_t>(level)].Get() : nullptr;
  if (!stage) co_return;
  for (auto& piece : stage->comingObject) {
    if (!piece) continue;
    Transform& t = piece->transform();
    // Raised by kLift and shrunk to nothing before the stage is activated, so the pieces do not
    // flash up in their final place. FlyIn drops them by the same kLift: a piece resting at y 0
    // goes up to kLift and lands back at 0.
    t.SetPosition(t.position() + glm::vec3(0, kLift, 0));
    t.SetLocalScale(glm::vec3(0));
    co_await Wait::NextFrame();
  }
  stage->gameObject().SetActive(true);
  StartRoutine(FlyIn());
}

Routine StoreControl::FlyIn() {
  const int level = AreaLevel();
  StoreStage* stage = level < StageCount() ? storeStages[static_cast<size_t>(level)].Get() : nullptr;
  if (!stage) co_return;
  for (auto& piece : Sorted(stage->comingObject, false)) {
    if (!piece) continue;
    Transform& t = piece->transform();
    // The final size is set outright and not taken from the scene: kWallScale for pieces tagged
    // Wall, 1 on each axis for the rest.
    const glm::vec3 size = piece->CompareTag("Wall") ? kWallScale : glm::vec3(1);
    Ref<GameObject> landed = piece;
    t.SetLocalScale(glm::vec3(0));
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Scale(t, size, kGrowSeconds));
    // Joined, so dropping and growing start together; the dust comes when the drop ends, whether
    // or not the growth has.
    s.Join(Tweens::MoveY(t, -kLift, kDropSeconds).SetRelative().SetEase(flyEase).OnComplete([this, landed] {
      if (landed) Land(*landed);
    }));
    s.SetLink(*piece);
    co_await Wait::Seconds(kStagger);
  }
}

void StoreControl::Land(GameObject& piece) {
  ObjectPooler* pool = ObjectPooler::Instance();
  ParticleSystem* dust = pool ? pool->GetPooledObject<ParticleSystem>("Dust") : nullptr;
  // Without a pooler, or a Dust effect from it, the piece lands without dust.
  if (!dust) return;
  Transform& t = dust->transform();
  t.SetParent(&piece.transform(), false);
  // Offset and scale are relative to the piece, so they are set after the parent.
  t.SetLocalPosition(kDustOffset);
  t.SetLocalScale(kDustScale);
  dust->Play();
}

}  // namespace grocer

using grocer::StoreControl;
GROCER_COMPONENT(StoreControl, t) {
  t.Field("storeStages", &StoreControl::storeStages);
  t.Field("navigationSurfaces", &StoreControl::navigationSurfaces);
  t.Field("takablePoints", &StoreControl::takablePoints);
  t.Field("flyEase", &StoreControl::flyEase);
  t.Method("UpgaredeDataLevel", &StoreControl::UpgaredeDataLevel);
  t.WritesKeys([](const StoreControl&) {
    return std::vector<std::string>{std::string(grocer::SavedKeys::NavmeshLevel)};
  });
  // Stage i opens surface i: a missing or extra entry would open a stage with no walkable area.
  t.CheckAfterLoad([](const StoreControl& store) -> std::string {
    // Sizes are compared first because the loop below indexes both lists with one counter.
    if (store.storeStages.size() != store.navigationSurfaces.size())
      return std::to_string(store.storeStages.size()) + " storeStages but " +
             std::to_string(store.navigationSurfaces.size()) + " navigationSurfaces; give each stage its surface";
    for (size_t i = 0; i < store.storeStages.size(); ++i)
      if (!store.storeStages[i] || !store.navigationSurfaces[i])
        return "stage " + std::to_string(i) + " has no " +
               (store.storeStages[i] ? "navigation surface" : "StoreStage") + "; point the entry at one";
    return "";
  });
  // Wakes before the zones and customers so the store stands as saved when they start.
  t.ExecutionOrder(-800);
}
