// RvTimerManager: the countdown badge of a running boost, in minutes and seconds on game time (it
// stops while the game is paused). Its kind switches the boost on when the badge starts and off
// when its time is up, then the badge goes: Skate (the skateboard), MaxCapacity (four crates
// more) and MegaphoneInfo (customers come twice as often; the HUD's megaphone button hides).
#pragma once

#include "core/shared_types.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class Text;

class RvTimerManager : public Component {
 public:
  Ref<Text> timer;     ///< shows the time left, "01:30"
  float minute = 0;    ///< the boost's length: minutes part
  float second = 30;   ///< and seconds part

  void Start() override;
  void Update() override;
  float remaining() const { return remaining_; }

 protected:
  virtual void StartAction() {}
  virtual void EndAction() {}

 private:
  void End();
  float remaining_ = 0;  // seconds
  bool started_ = false;
  bool ended_ = false;
};

class Skate : public RvTimerManager {
 protected:
  void StartAction() override;
  void EndAction() override;
};

class MaxCapacity : public RvTimerManager {
 protected:
  void StartAction() override;
  void EndAction() override;
};

class MegaphoneInfo : public RvTimerManager {
 protected:
  void StartAction() override;
  void EndAction() override;
};

}  // namespace grocer
