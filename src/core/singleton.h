// Singleton<T>: the base of every manager. Instance() finds the one T in the scene, or makes an
// empty one named "(singleton) T" that survives scene loads; once the game has begun to quit it
// hands out nothing, so shutting down never builds a fresh manager.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/type_name.h"

namespace grocer {

// The scene's one T, looked up without making an empty one where the scene has none (a test's
// small store): for components that are not managers, or a manager a scene may lack.
template <class T>
T* FindExisting() {
  return Engine::Instance().scene().template FindObjectOfType<T>(true);
}

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    RegisterReset();
    if (!_instance) _instance = Engine::Instance().scene().template FindObjectOfType<T>(true);
    if (!_instance) {
      Scene& scene = Engine::Instance().scene();
      GameObject& holder = scene.CreateObject("(singleton) " + TypeName<T>());
      _instance = &holder.AddComponent<T>();
      scene.DontDestroyOnLoad(holder);
    }
    return _instance.Get();
  }

  // The T in the scene without making one: null in a scene that has none. Loops that ask often
  // (every item taken, every crate picked up) search the scene only when a component has
  // arrived since the last search found nothing.
  static T* Existing() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    RegisterReset();
    Scene& scene = Engine::Instance().scene();
    if (!_instance) {
      if (_missing && _missingSince == scene.ArrivalCount()) return nullptr;
      _instance = scene.template FindObjectOfType<T>(true);
      _missing = !_instance;
      _missingSince = scene.ArrivalCount();
    }
    if (_instance && _instance->gameObject().IsBeingDestroyed()) return scene.template FindObjectOfType<T>(true);
    return _instance.Get();
  }

  static bool IsQuitting() { return applicationIsQuitting; }

  void OnApplicationQuit() override {
    RegisterReset();
    applicationIsQuitting = true;
  }

 protected:
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
  static inline bool _missing = false;  // the last search found no T...
  static inline uint64_t _missingSince = 0;  // ...at this arrival count

 private:
  // A fresh engine (a restart, a test) forgets the quit and the cached instance.
  static void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::AddResetHook([] {
      applicationIsQuitting = false;
      _instance.Reset();
      _missing = false;
    });
  }
};

}  // namespace grocer
