// Engine: the running game. It owns the scene, knows the scene files in build order, and runs
// one frame at a time in the fixed order of Frame(). The window and the headless runner both
// drive it; tests drive it directly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine_services.h"
#include "platform/scene.h"

namespace grocer {

class Engine {
 public:
  static Engine& Instance();
  // The services of the engine (engine_services.h).
  static EngineServices& Services();

  Scene& scene() { return *scene_; }

  // Runs one frame of `realSeconds` (headless: Time::kFixedStep).
  void Frame(float realSeconds);

  // Scene files in build order (the loading scene first). Loading happens at the end of the
  // frame that asked for it.
  std::vector<std::string> buildScenes;
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& path);
  int activeSceneIndex() const { return activeSceneIndex_; }
  const std::string& activeScenePath() const { return activeScenePath_; }
  // Loads a scene file now (start-up and tests); throws SceneError.
  void LoadSceneNow(std::string path);  // by value: the caller's string may belong to the scene it clears

  // Quitting: components hear OnApplicationQuit, services stop handing themselves out.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();

  // Called when the application starts quitting, before components hear of it.
  std::vector<std::function<void()>> onQuitting;
  // Called as a frame begins, before its input is read: sees everything fed since the last frame,
  // whoever fed it (the window, a script, autoplay), and the frame's step. Recording listens here.
  std::function<void(float realSeconds)> onFrameInput;
  // Called when a frame's scene load fails: the message names file, object and field.
  std::function<void(const std::string&)> onLoadError;
  // Called after each frame, for observers of a whole run (the balance report) that read the
  // finished frame and change nothing.
  std::vector<std::function<void()>> onFrameEnd;

  // Run by Reset after the engine's services, for state the game keeps outside the scene
  // (managers found, quit flags).
  static void AddResetHook(std::function<void()> hook);

  // The game is interrupted: the window lost focus, or an advert covers it. Whatever paused the
  // store for itself (a mini-game) hears of it through these hooks and gives the clock back.
  void NotifyInterrupted();
  static void AddInterruptHook(std::function<void()> hook);
  // The window lost the focus: an interruption from outside the game, counted until a recording
  // takes the count (TakeFocusLosses), so a replay can interrupt at the same frame.
  void NotifyFocusLost();
  int TakeFocusLosses() { return std::exchange(focusLosses_, 0); }

  // A fresh engine: empty scene, clocks, input and every service reset (tests, restarts).
  void Reset();

 private:
  Engine();
  void LoadPendingScene();

  std::unique_ptr<Scene> scene_;
  int activeSceneIndex_ = -1;
  std::string activeScenePath_;
  std::string pendingScene_;
  int pendingIndex_ = -1;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  int focusLosses_ = 0;
};

}  // namespace grocer
