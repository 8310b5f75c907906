#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

// Identifies one subscription of one event; returned by Event::Add. It names its event too, so no
// other event can take it for one of its own.
struct EventToken {
  uint64_t event = 0;
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;

  // A number for a new event that no event of this process has had before.
  static uint64_t NewEventId();
};

// Owns a subscription: unsubscribes when destroyed or reset. Safe to outlive the event.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<void> eventState, std::function<void(EventToken)> unsubscribe, EventToken token);
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect();
  // Gives up ownership: the subscription stays until unsubscribed by its token.
  EventToken Release();
  bool Connected() const { return _token && !_eventState.expired(); }
  EventToken Token() const { return _token; }

 private:
  std::weak_ptr<void> _eventState;
  std::function<void(EventToken)> _unsubscribe;
  EventToken _token;
};

}  // namespace Engine
