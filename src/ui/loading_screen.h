// LoadingScreen: what the player sees while the loading scene waits: a bar that fills over the
// loading manager's wait and a turning spinner.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class Image;

class LoadingScreen : public Component {
 public:
  Ref<Image> bar;                 ///< fills from 0 to 1 over the wait
  Ref<Transform> spinner;         ///< turns about the screen's axis
  float spinSpeed = 270;          ///< degrees per second, clockwise

  void Start() override;
  void Update() override;
  float Progress() const;  ///< 0..1 of the wait

 private:
  float waitSeconds_ = 5;
  float elapsed_ = 0;
  float angle_ = 0;  // degrees about the screen's axis
};

}  // namespace grocer
