/*
 * Sets the frame rate target and switches vertical sync off, once, when the component starts.
 */
#include "core/game_manager.h"

#include "platform/component_type.h"
#include "platform/time.h"

namespace grocer {

void GameManager::Start() {
  Time::targetFrameRate = kTargetFrameRate;
  Time::vSyncCount = 0;
}

}  // namespace grocer

using grocer::GameManager;
GROCER_COMPONENT(GameManager, t) {}
