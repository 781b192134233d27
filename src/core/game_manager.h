// GameManager: fixes the frame rate for the whole run when the game scene starts: 60 frames per
// second, vertical sync off.
#pragma once

#include "platform/component.h"

namespace grocer {

class GameManager : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;  ///< frames per second
  void Start() override;
};

}  // namespace grocer
