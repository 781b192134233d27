#include "core/loading_manager.h"

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/time.h"

namespace grocer {

void LoadingManager::Start() { StartRoutine(Load()); }

// Progress t grows by frame time / controlTime each frame; the store opens on the first
// resumption at which t has reached 1.
Routine LoadingManager::Load() {
  float t = 0;
  for (;;) {
    t += controlTime > 0 ? Time::deltaTime / controlTime : 1.0f;
    co_await Wait::NextFrame();
    if (t >= 1) break;
  }
  Engine& engine = Engine::Instance();
  engine.LoadScene(engine.activeSceneIndex() + 1);
}

}  // namespace grocer

using grocer::LoadingManager;
GROCER_COMPONENT(LoadingManager, t) { t.Field("controlTime", &LoadingManager::controlTime); }
