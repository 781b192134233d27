// LoadingManager: the loading scene's one job: wait `controlTime` seconds, then open the scene
// that follows it in build order (the store).
#pragma once

#include "platform/component.h"

namespace grocer {

class LoadingManager : public Component {
 public:
  float controlTime = 5;  ///< seconds the loading scene shows [Limit: > 0]

  void Start() override;

 private:
  Routine Load();
};

}  // namespace grocer
