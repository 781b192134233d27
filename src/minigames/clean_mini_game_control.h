// CleanMiniGameControl: the vacuum mini-game. First the player taps the four pieces of trash on a
// dirty floor away, each with a puff; then a vacuum glides in and the player drives it with an
// on-screen joystick until the dirt layer reports the floor clean, and the dirt goes with a burst.
// It gives nothing back to the store.
#pragma once

#include "minigames/minigame.h"

namespace grocer {

class FloorDirt;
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
  Ref<FloorDirt> paintableMeshTexture;  ///< the dirt layer; found among the children when null
  Ref<Transform> vacummPos;          ///< where the vacuum stops after gliding in
  int trashCount = 0;
  bool canClean = false;

  void Start() override;
  void Update() override;
  void Ray();
  void CleanGround();
  // Closes the mini-game after `seconds` of real time (the clean event's last call).
  void ExitAfter(float seconds);
  void Describe(nlohmann::json& out) const override;

 private:
  Tween exitCall_;
};

}  // namespace grocer
