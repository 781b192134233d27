// SortControl: the sort puzzle. Spirals on a store shelf hold props of four kinds; a tap lifts the
// run of equal props at a spiral's front, a second tap moves it onto another spiral (empty, or with
// the same kind in front, and not full) or puts it back down. The puzzle ends when the fourth
// spiral is sorted. It grants the store nothing; finishing only closes it.
#pragma once

#include <glm/vec3.hpp>

#include "minigames/minigame.h"

namespace grocer {

class ParticleSystem;
class SortMinigame;
class Spiral;

class SortControl : public Minigame {
 public:
  static constexpr float kRayLength = 100;  ///< world units a tap's ray reaches

  int _layer = ~0;                           ///< layer mask of the spirals' tap volumes
  Ref<Spiral> _currentSpiral;                ///< selected by the first tap
  Ref<Spiral> _nextSpiral;                   ///< the second tap's spiral
  int _finishCount = 0;                      ///< spirals that became sorted
  Ref<Transform> _upShelf, _downShelf;       ///< the shelf boards that tilt towards the camera
  glm::vec3 _upShelfPos{0}, _upShelfRot{0};  ///< local position and Euler degrees during the puzzle
  glm::vec3 _downShelfPos{0}, _downShelfRot{0};
  glm::vec3 _normalPosUp{-0.126f, 2.3f, -0.189f};
  glm::vec3 _normalPosDown{-0.126f, 1.46f, -0.394f};
  Ref<GameObject> _cam;                      ///< activated on entry (besides the mini-game camera)
  Ref<GameObject> hand;                      ///< the tutorial hand
  Ref<ParticleSystem> _confeti;              ///< played at the end

  void Start() override;
  void Update() override;
  void EnterMinigame(float delay) override;
  void ExitMiniGame(float delay) override;

  void CheckFinish();
  // A spiral's lift or move is over: taps count again (unless the puzzle has closed meanwhile).
  void InputBack();
  // One tap on `spiral`, as a touch would make it (scripts and tests use it too).
  void TapSpiral(Spiral& spiral);

  // The store hook that opened the puzzle: its shelf shows again when the puzzle ends.
  Ref<SortMinigame> opener;

  // Checks that the props standing on the spirals now can be sorted; logs why not.
  bool StartIsSolvable() const;
  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
