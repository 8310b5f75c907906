#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/log/Debug.h"

namespace Engine {

// A multicast event with the snapshot rule of C# delegates: a raise calls the handlers that were
// subscribed when it began, in subscription order; a handler added during the raise waits for the
// next raise, and one removed during the raise is not called afterwards in it. A handler that
// throws is logged and the raise goes on.
//
//   static Event<int> MoneyChanged;
//   Connection c = MoneyChanged.Subscribe([](int v) { ... });   // unsubscribes when c dies
//   EventToken t = MoneyChanged.Add(handler);                    // unsubscribe with Remove(t)
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Add(Handler handler) {
    EventToken token{_state->id, ++_state->lastId};
    _state->slots.push_back(std::make_shared<Slot>(Slot{token, std::move(handler), false}));
    return token;
  }

  // Like Add, with a connection that unsubscribes when it is destroyed.
  [[nodiscard]] Connection Subscribe(Handler handler) {
    EventToken token = Add(std::move(handler));
    std::weak_ptr<State> weak = _state;
    return Connection(
        _state,
        [weak](EventToken t) {
          if (auto state = weak.lock()) Remove(*state, t);
        },
        token);
  }

  // Runs the handler on the next raise only; it is removed before it is called.
  EventToken AddOnce(Handler handler) {
    auto token = std::make_shared<EventToken>();
    std::weak_ptr<State> weak = _state;
    *token = Add([weak, token, handler = std::move(handler)](Args... args) {
      if (auto state = weak.lock()) Remove(*state, *token);
      handler(args...);
    });
    return *token;
  }

  void Remove(EventToken token) { Remove(*_state, token); }
  void Unsubscribe(EventToken token) { Remove(token); }
  void Clear() {
    for (auto& slot : _state->slots) slot->removed = true;
    _state->slots.clear();
  }

  bool HasSubscribers() const { return !_state->slots.empty(); }
  size_t SubscriberCount() const { return _state->slots.size(); }

  void Raise(Args... args) const {
    // Copy the list (shared slots) so changes during the raise touch the live list only; the
    // state is held so an event destroyed by a handler does not free what the raise walks.
    std::shared_ptr<State> state = _state;
    std::vector<std::shared_ptr<Slot>> snapshot = state->slots;
    for (const auto& slot : snapshot) {
      if (slot->removed) continue;
      try {
        slot->handler(args...);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("event handler threw: ") + e.what());
      } catch (...) {
        Debug::LogError("event handler threw an unknown exception");
      }
    }
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

 private:
  struct Slot {
    EventToken token;
    Handler handler;
    bool removed;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    uint64_t id = EventToken::NewEventId();
    uint64_t lastId = 0;
  };

  static void Remove(State& state, EventToken token) {
    if (token && token.event != state.id) {
      Debug::LogError("event: a token of another event was given to remove a handler; nothing was removed");
      return;
    }
    for (auto it = state.slots.begin(); it != state.slots.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->removed = true;
        state.slots.erase(it);
        return;
      }
    }
  }

  std::shared_ptr<State> _state;
};

}  // namespace Engine
