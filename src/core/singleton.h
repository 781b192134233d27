// Singleton<T>: the base of every manager. Instance() finds the one T in the scene, or makes an
// empty one named "(singleton) T" that survives scene loads; once the game has begun to quit it
// hands out nothing, so shutting down never builds a fresh manager.
#pragma once

#include <mutex>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/type_name.h"

namespace grocer {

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

  static bool IsQuitting() { return applicationIsQuitting; }

  void OnApplicationQuit() override {
    RegisterReset();
    applicationIsQuitting = true;
  }

 protected:
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;

 private:
  // A fresh engine (a restart, a test) forgets the quit and the cached instance.
  static void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::AddResetHook([] {
      applicationIsQuitting = false;
      _instance.Reset();
    });
  }
};

}  // namespace grocer
