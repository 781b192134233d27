#include "platform/engine.h"

#include "platform/accessibility.h"
#include "platform/field_codec.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/player_prefs.h"
#include "platform/routine.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/tween_manager.h"
#include "platform/ui/ui_input.h"

namespace grocer {

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() : scene_(std::make_unique<Scene>()) {}

// One frame. Nothing else decides the order in which the game's parts run.
void Engine::Frame(float realSeconds) {
  // 1. Input: edges of keys and the pointer from what was fed since the last frame.
  if (onFrameInput) onFrameInput(realSeconds);
  Input::NewFrame();
  //    The pointer goes to the interface's buttons first, else to the floating joystick.
  UIInput::Route();
  // 2. Time: game time follows the time scale, real time does not.
  Time::Advance(realSeconds);
  // 3. Start: components enabled since the last frame start before their first update.
  scene_->RunStarts();
  // 4. Update, in creation order.
  scene_->RunUpdates();
  // 5. Routines whose wait is over go on.
  RoutineScheduler::Instance().Resume();
  //    ...then delayed calls and tweens advance, game-time ones on scaled time, real-time ones not.
  TweenManager::Instance().Update(Time::deltaTime, Time::unscaledDeltaTime);
  // 6. Physics: trigger contacts found and reported, then navigation agents moved.
  PhysicsWorld::Instance().Step();
  NavigationWorld::Instance().Step(Time::deltaTime);
  // 7. LateUpdate.
  scene_->RunLateUpdates();
  // 8. Destruction: objects destroyed this frame are freed; a scene asked for is loaded.
  scene_->FlushDestroyed();
  LoadPendingScene();
  // 9. Saved progress: the frame's writes are committed together.
  PlayerPrefs::Save();
  // 10. Observers of the run read the finished frame.
  for (const auto& observe : onFrameEnd) observe();
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes.size())) {
    Log::Error("No scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingIndex_ = buildIndex;
  pendingScene_ = buildScenes[static_cast<size_t>(buildIndex)];
}

void Engine::LoadScene(const std::string& path) {
  pendingIndex_ = -1;
  for (size_t i = 0; i < buildScenes.size(); ++i)
    if (buildScenes[i] == path) pendingIndex_ = static_cast<int>(i);
  pendingScene_ = path;
}

void Engine::LoadPendingScene() {
  if (pendingScene_.empty()) return;
  std::string path = std::move(pendingScene_);
  pendingScene_.clear();
  int index = pendingIndex_;
  try {
    LoadSceneNow(path);
    activeSceneIndex_ = index;
  } catch (const SceneError& e) {
    if (onLoadError) onLoadError(e.what());
    else Log::Error(e.what());
  }
}

void Engine::LoadSceneNow(std::string path) {
  scene_->Clear(true);
  RoutineScheduler::Instance().Clear();
  activeScenePath_ = path;
  activeSceneIndex_ = -1;
  for (size_t i = 0; i < buildScenes.size(); ++i)
    if (buildScenes[i] == path) activeSceneIndex_ = static_cast<int>(i);
  SceneLoader::LoadFile(*scene_, path);
}

void Engine::Quit() {
  quitRequested_ = true;
  if (quitNotified_) return;
  quitNotified_ = true;
  for (auto& fn : onQuitting) fn();
  scene_->NotifyApplicationQuit();
  PlayerPrefs::Save();
}

void Engine::Shutdown() {
  Quit();
  scene_->Clear(false);
  RoutineScheduler::Instance().Clear();
  PlayerPrefs::Save();
}

namespace {
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

EngineServices& Engine::Services() {
  static EngineServices& services = *new EngineServices();  // never destroyed, like the services
  return services;
}

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

namespace {
std::vector<std::function<void()>>& InterruptHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void Engine::AddInterruptHook(std::function<void()> hook) { InterruptHooks().push_back(std::move(hook)); }

void Engine::NotifyInterrupted() {
  for (const auto& hook : InterruptHooks()) hook();
}

void Engine::NotifyFocusLost() {
  ++focusLosses_;
  NotifyInterrupted();
}

void Engine::Reset() {
  RoutineScheduler::Instance().Clear();
  scene_->Clear(false);
  scene_ = std::make_unique<Scene>();
  Time::Reset();
  Input::Reset();
  Accessibility::Reset();
  activeSceneIndex_ = -1;
  activeScenePath_.clear();
  pendingScene_.clear();
  pendingIndex_ = -1;
  quitRequested_ = quitNotified_ = false;
  focusLosses_ = 0;
  onQuitting.clear();
  onLoadError = nullptr;
  onFrameEnd.clear();
  onFrameInput = nullptr;
  Services().ResetAll();
  for (auto& hook : ResetHooks()) hook();
}

}  // namespace grocer
