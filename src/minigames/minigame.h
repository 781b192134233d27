// Minigame: the switch from the store into a close-up touch mini-game and back. Entering hides
// the HUD, the joystick and the customers, switches off the player's interactions, hands the view
// to the mini-game's own camera and, a second later, stops the store's clock; from then on the
// mini-game runs on real time. Leaving gives all of it back. The controllers of the five
// mini-games derive from it; it also keeps the saved "played" flag and sends the analytics events.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/tween.h"

namespace grocer {

class CanvasGroup;
class Collider;
class Customer;
class Renderer;
class VirtualCamera;

enum class GameMode { Gameplay, Minigame };

class Minigame : public Component {
 public:
  static constexpr float kFreezeDelay = 1;  ///< seconds of game time from entry until the store stops
  static constexpr float kHideDelay = 1;    ///< seconds of real time from exit until the object hides

  bool IsCanTouch = false;              ///< the mini-game takes touches (see AcceptsTaps)
  std::string MinigameName;             ///< appended to the analytics event ids
  Ref<VirtualCamera> miniGameCamera;    ///< the close-up view; inactive outside the mini-game
  Ref<CanvasGroup> mainCanvas;          ///< the HUD's group, faded out meanwhile; null: none
  Ref<GameObject> playerInteraction;    ///< deactivated meanwhile; null: the player's collider is switched off
  std::string successText;              ///< told the player when the mini-game ends by being played out
  static constexpr float kSuccessSeconds = 2.5f;  ///< how long that is shown

  // Saved under "Minigame" + this object's name; only the checkout reads and writes it.
  bool Played() const;
  void SetPlayed(bool played);

  virtual void EnterMinigame(float delay);
  virtual void ExitMiniGame(float delay);  ///< `delay`: real seconds before the camera lets go
  void ActiveCustomers(bool active);
  void TransmiterMiniGameCam(bool active, float camDelay);

  // Between EnterMinigame and ExitMiniGame.
  bool InMinigame() const { return running_; }
  // A tap counts: touches are on and the view has settled on the close-up (taps during the blends
  // in and out would land on whatever the moving camera happens to show).
  bool AcceptsTaps() const;

  // The mini-game being played, if any.
  static Minigame* Running();
  // Closes the mini-game being played (the window lost focus, an advert shows).
  static void LeaveRunning();

  void OnDestroy() override;
  void Describe(nlohmann::json& out) const override;

 private:
  void HideStore();
  void ShowStore();
  // The mini-game's own screen (its title, its hints) goes with it at once: the store's HUD is back.
  void ShowOwnScreens(bool shown);

  bool running_ = false;
  bool interrupted_ = false;  // closed by an interruption, not played out
  double tapsFrom_ = 0;  // real time at which taps start to count
  Tween freezeCall_, hideCall_, cameraCall_;
  // What entry hid, so that exit shows exactly that again (a customer may leave the roster meanwhile).
  std::vector<Ref<Renderer>> hiddenRenderers_;
  std::vector<Ref<CanvasGroup>> hiddenGroups_;
  Ref<Collider> playerCollider_;
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::GameMode, "Gameplay", "Minigame");
