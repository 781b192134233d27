// Engine services: the engine's state that lives outside the scene (physics, navigation, tweens,
// routines, audio, analytics, haptics, adverts, the interface's input and canvases). Each is an
// EngineService kept in the one EngineServices object the engine owns, made on first use; a
// fresh engine (Engine::Reset: a test, a restart) resets every one of them together, so a new
// service cannot be left holding the last run's state. They are never destroyed before exit:
// scene objects freed at exit still sign off from them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace grocer {

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Back to the state of a fresh engine. Runs after the scene is cleared.
  virtual void Reset() = 0;
};

class EngineServices {
 public:
  // The engine's one T (an EngineService), made on first use. The reference stays valid for
  // the whole run, so a hot path may keep it.
  template <class T>
  T& Get() {
    static const size_t slot = NextSlot();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    EngineService*& service = slots_[slot];
    if (!service) {
      service = new T();  // kept until exit, see above
      made_.push_back(service);
    }
    return static_cast<T&>(*service);
  }

  // Every service made so far, in the order they were first used.
  void ResetAll();

 private:
  static size_t NextSlot();
  std::vector<EngineService*> slots_;  ///< by slot, null until made
  std::vector<EngineService*> made_;   ///< in the order made
};

}  // namespace grocer
