/*
 * Runs the bin around one remembered player. Entering the trigger with at least one crate stores
 * the player and grows the floor marker; Update then counts time and calls TransferTrash every
 * deleteTime seconds; leaving, or the throw of the last crate, forgets the player. A throw takes
 * the crate off the stack at once and leaves the lid, the flight and the shrinking to tweens.
 * While the bin is not shown, triggers and time are ignored.
 */
#include "products/trash_bin.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/crate.h"

namespace grocer {

int TrashBin::TrashUnlocked() const { return PlayerPrefs::GetInt(SavedKeys::Trash); }

void TrashBin::SetTrashUnlocked(int value) {
  unlocked = value;
  PlayerPrefs::SetInt(SavedKeys::Trash, value);
}

void TrashBin::UnlockTrash() {
  SetTrashUnlocked(1);
  if (mainTrash) mainTrash->SetActive(true);
}

// With no mainTrash set, the mirror of the saved flag decides instead.
bool TrashBin::Shown() const { return mainTrash ? mainTrash->activeSelf() : unlocked == 1; }

void TrashBin::Start() {
  unlocked = TrashUnlocked();
  if (mainTrash) mainTrash->SetActive(unlocked == 1);
}

void TrashBin::OnTriggerEnter(Collider& other) {
  if (!Shown()) return;
  PlayerTrigger* player = other.gameObject().GetComponentInParent<PlayerTrigger>();
  if (!player || !player->stackObjects || player->stackObjects->Count() < 1) return;
  playerTrigger = player;
  if (uiArea) uiTween = Tweens::Scale(*uiArea, kMarkerPulse, kMarkerSeconds).SetRelative();
  markerGrown_ = true;
}

void TrashBin::OnTriggerExit(Collider& other) {
  if (!Shown() || !other.gameObject().GetComponentInParent<PlayerTrigger>()) return;
  // markerGrown_ outlives playerTrigger, which is cleared with the last crate, so the marker still
  // shrinks when the player leaves empty-handed.
  if (markerGrown_) {
    markerGrown_ = false;
    // The grow is finished first because the shrink is relative: from a half-grown 1.05 it would
    // end at 0.95 instead of 1.
    uiTween.Complete();
    if (uiArea) Tweens::Scale(*uiArea, -kMarkerPulse, kMarkerSeconds).SetRelative();
    if (trashCover) Tweens::LocalRotate(*trashCover, glm::quat(1, 0, 0, 0), kLidSeconds);
    uiTween = Tween();
  }
  Forget();
}

// Clearing the time as well makes the next visit wait a full deleteTime before its first throw.
void TrashBin::Forget() {
  playerTrigger = nullptr;
  currentTime = 0;
}

void TrashBin::Update() {
  if (!playerTrigger || !Shown()) return;
  // A refill running uses up the top crate by itself; the bin waits for it.
  if (playerTrigger->transferring) return;
  currentTime += Time::deltaTime;
  if (currentTime < deleteTime) return;
  TransferTrash();
  currentTime = 0;
}

void TrashBin::TransferTrash() {
  PlayerTrigger* player = playerTrigger.Get();
  StackObjects* stack = player ? player->stackObjects.Get() : nullptr;
  Crate* crate = stack ? stack->TopCrate() : nullptr;
  // A throw never starts on an empty stack, whatever the scene's timing.
  if (!crate) {
    Forget();
    return;
  }
  // Read before the removal, so 1 here means that this crate is the last.
  const int held = stack->Count();
  stack->RemoveCreate(crate);
  Transform& thrown = crate->transform();
  // Ends any tween still moving the crate, so that it cannot pull against the throw.
  Tweens::Kill(thrown);
  thrown.SetParent(&transform());
  ++thrown_;
  const bool last = held <= 1;
  // The callback may run 0.25 seconds later, after the lid has opened, so it holds Refs and tests
  // them again.
  Ref<Crate> flying(crate);
  Ref<PlayerTrigger> thrower(player);
  auto lidOpen = [this, flying, thrower, last] {
    // The player is let go only now, so deleteTime must be longer than the lid's time or Update
    // would try another throw first.
    if (last) {
      if (thrower) {
        if (thrower->myAnimator) thrower->myAnimator->SetTrigger("withoutbox");
        thrower->holdingCrate = false;
      }
      Forget();
    }
    if (!flying) return;
    Transform& t = flying->transform();
    // The lid stays open between throws and closes only when the last crate has landed.
    Tweens::Jump(t, transform().position(), kThrowHeight, 1, kThrowSeconds).OnComplete([this, last] {
      if (last && trashCover) Tweens::LocalRotate(*trashCover, glm::quat(1, 0, 0, 0), kLidSeconds).SetLink(*this);
    }).SetLink(*this);
    // Halved rather than reduced by half a unit: a carried crate is flat already, and a scale of
    // zero would leave it with no inverse.
    Tweens::Scale(t, t.localScale() * 0.5f, kThrowSeconds).SetLink(*this);
  };
  if (trashCover)
    Tweens::LocalRotate(*trashCover, glm::quat(glm::radians(trashCoverRot)), kLidSeconds).OnComplete(lidOpen).SetLink(*this);
  else
    lidOpen();
}

void TrashBin::Describe(nlohmann::json& out) const {
  out["trashBin"] = {{"unlocked", unlocked}, {"thrown", thrown_}, {"playerThere", static_cast<bool>(playerTrigger)}};
}

}  // namespace grocer

using grocer::TrashBin;
GROCER_COMPONENT(TrashBin, t) {
  t.Field("deleteTime", &TrashBin::deleteTime);
  t.Field("trashCover", &TrashBin::trashCover);
  t.Field("trashCoverRot", &TrashBin::trashCoverRot);
  t.Field("uiArea", &TrashBin::uiArea);
  t.Field("mainTrash", &TrashBin::mainTrash);
  t.Method("UnlockTrash", &TrashBin::UnlockTrash);
}
