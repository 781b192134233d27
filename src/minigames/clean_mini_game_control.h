// CleanMiniGameControl: the vacuum mini-game. First the player taps the four pieces of trash on a
// dirty floor away, each with a puff; then a vacuum glides in and the player drives it with an
// on-screen joystick until the dirt layer reports the floor clean, and the dirt goes with a burst.
// The dirt is a paintable mask of the painting service that the vacuum's brush paints clean. It
// gives nothing back to the store.
#pragma once

#include "minigames/minigame.h"
#include "platform/scene_event.h"

namespace grocer {

class PaintableMask;
class ParticleSystem;

class CleanMiniGameControl : public Minigame {
 public:
  static constexpr float kRayLength = 150;   ///< world units a tap's ray reaches
  static constexpr int kTrashPieces = 4;
  static constexpr float kGlideSeconds = 1;
  static constexpr float kCleanGuard = 1;    ///< seconds after start before a clean report counts

  int _layer = ~0;                   ///< layer mask of the trash pieces' tap volumes
  Ref<GameObject> _vacuumCleaner;    ///< inactive until the trash is gone
  Ref<ParticleSystem> _cleanPart;    ///< the burst when the floor is clean
  Ref<PaintableMask> paintableMeshTexture;  ///< the dirt layer; found among the children when null
  SceneEvent onFloorClean;           ///< run when the dirt layer reports the floor clean (CleanGround, ExitAfter)
  Ref<Transform> vacummPos;          ///< where the vacuum stops after gliding in
  int trashCount = 0;
  bool canClean = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void Ray();
  void CleanGround();
  // Closes the mini-game after `seconds` of real time (the clean event's last call).
  void ExitAfter(float seconds);
  void Describe(nlohmann::json& out) const override;

 private:
  void FloorClean() { onFloorClean.Invoke(); }
  Tween exitCall_;
};

}  // namespace grocer
