// Event<Args...>: an ordered list of callbacks (currency changed, sale made, zone bought...).
// Listeners may add or remove listeners while it is being raised; a listener removed during a
// raise is not called afterwards, one added is called from the next raise on. A listener tied to
// a component is skipped once that component is gone, and dropped from the list.
// Connect gives a ScopedConnection, a handle that removes its listener when it goes out of scope
// (safe after the event itself is gone), for listeners whose owner is no scene object.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace grocer {

using ListenerId = uint64_t;

namespace detail {
// What a connection sees of its event: enough to remove its listener, whatever the arguments.
class EventListeners {
 public:
  virtual ~EventListeners() = default;
  virtual void Remove(ListenerId id) = 0;
};
}  // namespace detail

// Removes its listener when destroyed or told to; does nothing once the event is gone. Movable,
// not copyable: one handle owns one listener.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(std::weak_ptr<detail::EventListeners> event, ListenerId id) : event_(std::move(event)), id_(id) {}
  ScopedConnection(ScopedConnection&& other) noexcept : event_(std::move(other.event_)), id_(other.id_) {
    other.event_.reset();
  }
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      event_ = std::move(other.event_);
      id_ = other.id_;
      other.event_.reset();
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() {
    if (auto event = event_.lock()) event->Remove(id_);
    event_.reset();
  }
  bool Connected() const { return !event_.expired(); }

 private:
  std::weak_ptr<detail::EventListeners> event_;
  ListenerId id_ = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  // A copy has listeners of its own: the same callbacks, in a list that the original's
  // connections do not reach.
  Event(const Event& other) : nextId_(other.nextId_) {
    if (other.list_) list_ = std::make_shared<Listeners>(*other.list_);
  }
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  ListenerId Add(std::function<void(Args...)> fn) { return AddSlot(std::move(fn), nullptr, {}, LifeToken()); }

  // A member function of a scene object: removable with Remove(owner, method), and silently
  // dropped once the owner is freed.
  template <class T>
  ListenerId Add(T* owner, void (T::*method)(Args...)) {
    LifeToken token;
    if constexpr (std::is_base_of_v<Object, T>) token = owner->Token();
    return AddSlot([owner, method](Args... a) { (owner->*method)(a...); }, owner, MethodKey(method), token);
  }

  // A listener that lives as long as the returned handle.
  [[nodiscard]] ScopedConnection Connect(std::function<void(Args...)> fn) {
    ListenerId id = Add(std::move(fn));
    return ScopedConnection(list_, id);
  }

  void Remove(ListenerId id) {
    if (list_) list_->Remove(id);
  }

  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    if (!list_) return;
    auto key = MethodKey(method);
    if (Slot* s = list_->Find([&](const Slot& s) { return s.owner == owner && s.key == key; })) list_->Remove(s->id);
  }

  void RemoveAll() {
    if (list_) list_->RemoveAll();
  }

  void Invoke(Args... args) const {
    if (list_ && !list_->Empty()) list_->Raise(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool HasListeners() const { return list_ && !list_->Empty(); }
  size_t ListenerCount() const { return list_ ? list_->Count() : 0; }

 private:
  struct Slot {
    ListenerId id;
    std::function<void(Args...)> fn;
    const void* owner;
    std::vector<unsigned char> key;
    LifeToken token;
    bool removed = false;

    bool OwnerGone() const { return !token.Empty() && !token.Alive(); }
  };

  // The listeners, shared with the connections. A raise walks the list in place: listeners added
  // meanwhile wait in `added_` (the walk's list never moves under a running callback), removed ones
  // are marked, and the outermost raise sweeps both in when it ends.
  class Listeners : public detail::EventListeners {
   public:
    Listeners() = default;
    Listeners(const Listeners& other) : slots_(other.slots_) {
      for (const Slot& s : other.added_) slots_.push_back(s);
      std::erase_if(slots_, [](const Slot& s) { return s.removed; });
    }

    void Append(Slot slot) { (raising_ ? added_ : slots_).push_back(std::move(slot)); }

    template <class Match>
    Slot* Find(Match match) {
      for (auto* list : {&slots_, &added_})
        for (Slot& s : *list)
          if (!s.removed && match(s)) return &s;
      return nullptr;
    }

    void Remove(ListenerId id) override {
      if (Slot* s = Find([&](const Slot& s) { return s.id == id; })) s->removed = true;
      if (!raising_) Sweep();
    }

    void RemoveAll() {
      for (auto* list : {&slots_, &added_})
        for (Slot& s : *list) s.removed = true;
      if (!raising_) Sweep();
    }

    void Raise(Args... args) {
      ++raising_;
      struct EndOfRaise {
        Listeners* self;
        ~EndOfRaise() {
          if (--self->raising_ == 0) self->Sweep();
        }
      } end{this};
      const size_t count = slots_.size();  // those added meanwhile hear from the next raise on
      for (size_t i = 0; i < count; ++i) {
        Slot& s = slots_[i];
        if (s.removed) continue;
        if (s.OwnerGone()) {
          s.removed = true;
          continue;
        }
        s.fn(args...);
      }
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const {
      size_t n = 0;
      for (auto* list : {&slots_, &added_})
        for (const Slot& s : *list) n += s.removed ? 0 : 1;
      return n;
    }

   private:
    void Sweep() {
      std::erase_if(slots_, [](const Slot& s) { return s.removed || s.OwnerGone(); });
      for (Slot& s : added_)
        if (!s.removed) slots_.push_back(std::move(s));
      added_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<Slot> added_;  ///< added during a raise
    int raising_ = 0;          ///< raises under way (a listener may raise the event again)
  };

  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    std::vector<unsigned char> bytes(sizeof(M));
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  ListenerId AddSlot(std::function<void(Args...)> fn, const void* owner, std::vector<unsigned char> key,
                     LifeToken token) {
    if (!list_) list_ = std::make_shared<Listeners>();
    ListenerId id = nextId_++;
    list_->Append(Slot{id, std::move(fn), owner, std::move(key), token});
    return id;
  }

  std::shared_ptr<Listeners> list_;  ///< made with the first listener
  ListenerId nextId_ = 1;
};

}  // namespace grocer
