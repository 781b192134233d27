// ShelveMiniGame: tapping products onto a real store shelf. After the crate in front of the shelf
// opens, every tap anywhere throws one product from the crate onto the next slot; the products are
// stocked (and saved) by the shelf, and each one that lands raises popularity. When the shelf is
// full the next tap closes the mini-game. Unlike the others it changes the store.
#pragma once

#include "minigames/minigame.h"

namespace grocer {

class Crate;
class Shelves;

class ShelveMiniGame : public Minigame {
 public:
  static constexpr float kStartDelay = 1;          ///< real seconds from entry to the first tap
  static constexpr float kLandPopularity = 0.25f;  ///< each product that lands
  static constexpr float kThrowSeconds = 0.5f;
  static constexpr float kThrowHeight = 0.5f;      ///< world units per sibling index + 1
  static constexpr float kHandPulse = 0.25f;
  static constexpr float kHandPulseSeconds = 0.35f;

  Ref<Crate> _crate;       ///< where the products come from
  Ref<Shelves> _shelve;    ///< the store shelf being filled
  Ref<Transform> _hand;    ///< a pulsing tutorial hand shown meanwhile
  bool CanTapTap = false;  ///< taps are taken
  int count = 0;           ///< taps that threw a product; index of the next slot

  void EnterMinigame(float delay) override;
  void ExitMiniGame(float delay) override;
  void Update() override;

  void TakeCrate();
  void ProductTransfer(Shelves& shelve);
  void ProductJumps(Ref<Transform> item, float delay, int sib);
  void Describe(nlohmann::json& out) const override;

 private:
  Tween handPulse_;
};

}  // namespace grocer
