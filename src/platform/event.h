// Event<Args...>: an ordered list of callbacks (currency changed, sale made, zone bought...).
// Listeners may add or remove listeners while it is being raised; a listener removed during a
// raise is not called afterwards, one added is called from the next raise on. A listener tied to
// a component is skipped once that component is gone.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace grocer {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  ListenerId Add(std::function<void(Args...)> fn) { return AddSlot(std::move(fn), nullptr, {}, LifeToken()); }

  // A member function of a scene object: removable with Remove(owner, method), and silently
  // dropped once the owner is freed.
  template <class T>
  ListenerId Add(T* owner, void (T::*method)(Args...)) {
    LifeToken token;
    if constexpr (std::is_base_of_v<Object, T>) token = owner->Token();
    return AddSlot([owner, method](Args... a) { (owner->*method)(a...); }, owner, MethodKey(method), token);
  }

  void Remove(ListenerId id) {
    std::erase_if(slots_, [&](const auto& s) {
      if (s->id != id) return false;
      s->removed = true;
      return true;
    });
  }

  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto& s : slots_)
      if (s->owner == owner && s->key == key) {
        Remove(s->id);
        return;
      }
  }

  void RemoveAll() {
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
  }

  void Invoke(Args... args) const {
    if (slots_.empty()) return;
    auto snapshot = slots_;
    for (const auto& s : snapshot) {
      if (s->removed) continue;
      if (!s->token.Empty() && !s->token.Alive()) continue;
      s->fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool HasListeners() const { return !slots_.empty(); }
  size_t ListenerCount() const { return slots_.size(); }

 private:
  struct Slot {
    ListenerId id;
    std::function<void(Args...)> fn;
    const void* owner;
    std::vector<unsigned char> key;
    LifeToken token;
    bool removed = false;
  };

  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    std::vector<unsigned char> bytes(sizeof(M));
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  ListenerId AddSlot(std::function<void(Args...)> fn, const void* owner, std::vector<unsigned char> key,
                     LifeToken token) {
    auto slot = std::make_shared<Slot>(Slot{nextId_++, std::move(fn), owner, std::move(key), token});
    slots_.push_back(slot);
    return slot->id;
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  ListenerId nextId_ = 1;
};

}  // namespace grocer
