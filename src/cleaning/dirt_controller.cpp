#include "cleaning/dirt_controller.h"

#include <nlohmann/json.hpp>

#include "cleaning/dirt.h"
#include "cleaning/dirt_level.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/random.h"

namespace grocer {

bool DirtController::DirtUnlocked() const { return PlayerPrefs::GetInt(SavedKeys::UnlockDirt(gameObject().name)) == 1; }

void DirtController::SetSelect(int index) {
  selectedDirt = index;
  PlayerPrefs::SetInt(SavedKeys::SelectedArea, index);
}

int DirtController::IndexOf(const Dirt* spot) const {
  for (size_t i = 0; i < dirts.size(); ++i)
    if (dirts[i].Get() == spot) return static_cast<int>(i);
  return -1;
}

Dirt* DirtController::Selected() const {
  if (selectedDirt < 0 || selectedDirt >= static_cast<int>(dirts.size())) return nullptr;
  return dirts[static_cast<size_t>(selectedDirt)].Get();
}

// Only a spot of a bought area collects dirt: the spots of a locked stage are inactive.
bool DirtController::Collects(const Dirt* spot) const { return spot && spot->gameObject().activeInHierarchy(); }

void DirtController::SetDirt() {
  if (!DirtUnlocked()) return;
  // A selection left on a spot that is not in the store (a scene index of a locked stage) moves
  // on first, so a locked stage never gathers dirt.
  if (!Collects(Selected())) SelectDirt();
  if (Dirt* spot = Selected(); Collects(spot)) spot->AddTransparent(kDirtPerItem);
}

void DirtController::UnlockDirt() {
  PlayerPrefs::SetInt(SavedKeys::UnlockDirt(gameObject().name), 1);
  if (dirts.empty() || !dirts.front()) return;
  // The second write sees the first spot at 1: it may be mopped at once, and the next spot
  // takes over collecting.
  dirts.front()->SetNormalizeDirtyValue(1);
  dirts.front()->AddTransparent(0);
}

void DirtController::SelectDirt() {
  if (!DirtUnlocked()) return;
  FindClean();
  if (targetDirt) SetSelect(IndexOf(targetDirt.Get()));
}

void DirtController::FindClean() {
  std::vector<Dirt*> candidates;
  for (const Ref<Dirt>& spot : dirts)
    if (Collects(spot.Get()) && spot->NormalizeDirtyValue() < kCandidateLevel && !spot->cleanable)
      candidates.push_back(spot.Get());
  targetDirt = candidates.empty() ? nullptr : candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void DirtController::Start() {
  if (!DirtUnlocked()) return;
  // The saved selection is taken back while it still names a spot that may collect, so a restart
  // goes on darkening the same spot instead of the scene's first one.
  const int saved = PlayerPrefs::GetInt(SavedKeys::SelectedArea);
  if (saved > 0 && saved < static_cast<int>(dirts.size())) {
    const Dirt* spot = dirts[static_cast<size_t>(saved)].Get();
    if (Collects(spot) && !spot->cleanable) selectedDirt = saved;
  }
  if (saved == 0 || !Collects(Selected()) || Selected()->cleanable) SelectDirt();
}

void DirtController::Update() {
  if (Input::GetKeyDown(Key::D)) {
    UnlockDirt();
    SetDirt();
  }
}

void DirtController::Describe(nlohmann::json& out) const {
  out["dirtController"] = {{"unlocked", DirtUnlocked()}, {"selectedDirt", selectedDirt}};
}

}  // namespace grocer

using grocer::DirtController;
GROCER_COMPONENT(DirtController, t) {
  t.Field("dirts", &DirtController::dirts);
  t.Field("selectedDirt", &DirtController::selectedDirt);
  t.Method("UnlockDirt", &DirtController::UnlockDirt);
  t.Method("SetDirt", &DirtController::SetDirt);
  t.Method("SelectDirt", &DirtController::SelectDirt);
}
