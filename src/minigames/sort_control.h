// SortControl: the sort puzzle. Spirals on a store shelf hold props of four kinds; a tap lifts the
// run of equal props at a spiral's front, a second tap moves it onto another spiral (empty, or with
// the same kind in front, and not full) or puts it back down. The puzzle ends when the fourth
// spiral is sorted. It grants the store nothing; finishing only closes it. Some moves lead to
// positions that can no longer be finished: there the puzzle says so and offers to start over.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "minigames/minigame.h"
#include "minigames/sort_rules.h"

namespace grocer {

class ParticleSystem;
class SortMinigame;
class SortingProp;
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
  Ref<GameObject> startOver;                 ///< shown while the position cannot be finished

  void Start() override;
  void Update() override;
  void EnterMinigame(float delay) override;
  void ExitMiniGame(float delay) override;

  void CheckFinish();
  // Puts every prop back where the puzzle began (the start-over button; also a puzzle opened
  // again after it was sorted).
  void StartOver();
  // No sequence of moves sorts four spirals from the props' places now.
  bool AtDeadEnd() const;
  // A spiral's lift or move is over: taps count again (unless the puzzle has closed meanwhile).
  void InputBack();
  // One tap on `spiral`, as a touch would make it (scripts and tests use it too).
  void TapSpiral(Spiral& spiral);

  // The store hook that opened the puzzle: its shelf shows again when the puzzle ends.
  Ref<SortMinigame> opener;

  // Checks that the props standing on the spirals now can be sorted; logs why not.
  bool StartIsSolvable() const;
  void Describe(nlohmann::json& out) const override;

 private:
  struct PropPlace {
    Ref<SortingProp> prop;
    Ref<Transform> parent;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };
  std::vector<SpiralProps> Position() const;
  void ShowWayOut();
  std::vector<PropPlace> startPlaces_;  // where each prop stood when the puzzle was built
};

}  // namespace grocer
