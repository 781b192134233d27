/*
 * Works in two phases joined by a counter. Update passes accepted taps to Ray, which removes
 * pieces until trashCount reaches kTrashPieces, then shuts taps off and slides the vacuum in.
 * After that the dirt layer takes the lead: its insideThreshold reaches onFloorClean through
 * FloorClean, and the calls wired there finish the game. The timed steps run on real time because
 * the base class stops the game clock shortly after entry.
 */
#include "minigames/clean_mini_game_control.h"

#include <nlohmann/json.hpp>

#include "minigames/mob_movement.h"
#include "minigames/pointer_pick.h"
#include "platform/component_type.h"
#include "platform/paint/paintable_mask.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/transform_tweens.h"

namespace grocer {

void CleanMiniGameControl::Start() {
  // Real time: on game time the guard would end exactly when the store stops, or never.
  Tweens::DelayedCall(kCleanGuard, [this] { canClean = true; }, true).SetLink(*this);
  // An assigned layer wins; otherwise the first one found among the children is used, and without
  // one no clean event is subscribed.
  if (!paintableMeshTexture) {
    auto layers = GetComponentsInChildren<PaintableMask>(true);
    if (!layers.empty()) paintableMeshTexture = layers.front();
  }
  if (paintableMeshTexture) {
    paintableMeshTexture->Activate();
    paintableMeshTexture->insideThreshold.Add(this, &CleanMiniGameControl::FloorClean);
  }
}

void CleanMiniGameControl::OnDestroy() {
  // Pairs with the Add in Start, so a layer that is still alive cannot call into a destroyed
  // controller. The base call then gives the store back if the mini-game was still running.
  if (paintableMeshTexture) paintableMeshTexture->insideThreshold.Remove(this, &CleanMiniGameControl::FloorClean);
  Minigame::OnDestroy();
}

void CleanMiniGameControl::Update() {
  if (AcceptsTaps()) Ray();
}

void CleanMiniGameControl::Ray() {
  if (!ScenePressBegan()) return;
  Collider* hit = ColliderUnderPointer(kRayLength, _layer);
  if (!hit) return;
  hit->SetEnabled(false);  // a second tap on it passes through
  if (auto* mesh = hit->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  Transform& piece = hit->transform();
  if (piece.childCount() > 0)
    if (auto* puff = piece.GetChild(0)->gameObject().GetComponent<ParticleSystem>()) puff->Play();
  // Hits one to three return here; the test is for equality, so only the fourth brings the vacuum
  // in.
  if (++trashCount != kTrashPieces) return;
  IsCanTouch = false;
  if (!_vacuumCleaner) return;
  GameObject& vacuum = *_vacuumCleaner;
  vacuum.SetActive(true);
  // Without vacummPos the vacuum stays where it stands, but the tween still runs its second and
  // then enables the controls.
  const glm::vec3 stop = vacummPos ? vacummPos->position() : vacuum.transform().position();
  // The callback keeps a Ref instead of the plain reference, so a vacuum destroyed during the
  // glide reads as null.
  Ref<GameObject> held(&vacuum);
  Tweens::Move(vacuum.transform(), stop, kGlideSeconds).SetEase(Ease::OutBack).SetRealTime().OnComplete([held] {
    if (!held) return;
    if (auto* movement = held->GetComponent<MobMovement>()) movement->SetEnabled(true);
    if (auto* controller = held->GetComponent<CharacterController>()) controller->SetEnabled(true);
  });
}

void CleanMiniGameControl::CleanGround() {
  // Until kCleanGuard has passed, a call leaves both the dirt and the vacuum's movement as they
  // are.
  if (!canClean) return;
  if (_cleanPart) _cleanPart->Play();
  if (paintableMeshTexture) paintableMeshTexture->gameObject().SetActive(false);
  if (_vacuumCleaner)
    if (auto* movement = _vacuumCleaner->GetComponent<MobMovement>()) movement->SetEnabled(false);
}

void CleanMiniGameControl::ExitAfter(float seconds) {
  // A repeated call restarts the wait: ExitAfter(2) called again one second later closes three
  // seconds after the first call.
  exitCall_.Kill();
  exitCall_ = Tweens::DelayedCall(seconds, [this] { ExitMiniGame(0); }, true).SetLink(*this);
}

void CleanMiniGameControl::Describe(nlohmann::json& out) const {
  Minigame::Describe(out);
  out["vacuum"] = {{"trash", trashCount}, {"canClean", canClean}};
}

}  // namespace grocer

using grocer::CleanMiniGameControl;
GROCER_COMPONENT(CleanMiniGameControl, t) {
  t.Inherit("Minigame");
  t.Field("_layer", &CleanMiniGameControl::_layer);
  t.Field("_vacuumCleaner", &CleanMiniGameControl::_vacuumCleaner);
  t.Field("_cleanPart", &CleanMiniGameControl::_cleanPart);
  t.Field("paintableMeshTexture", &CleanMiniGameControl::paintableMeshTexture);
  t.Field("vacummPos", &CleanMiniGameControl::vacummPos);
  t.Field("onFloorClean", &CleanMiniGameControl::onFloorClean);
  t.Required("_vacuumCleaner");
  t.Method("CleanGround", &CleanMiniGameControl::CleanGround);
  t.Method("ExitAfter", &CleanMiniGameControl::ExitAfter);
}
