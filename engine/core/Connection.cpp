#include "engine/core/Connection.h"

#include <atomic>
#include <utility>

namespace Engine {

uint64_t EventToken::NewEventId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Connection::Connection(std::weak_ptr<void> eventState, std::function<void(EventToken)> unsubscribe,
                       EventToken token)
    : _eventState(std::move(eventState)), _unsubscribe(std::move(unsubscribe)), _token(token) {}

Connection::Connection(Connection&& other) noexcept
    : _eventState(std::move(other._eventState)),
      _unsubscribe(std::move(other._unsubscribe)),
      _token(std::exchange(other._token, {})) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    _eventState = std::move(other._eventState);
    _unsubscribe = std::move(other._unsubscribe);
    _token = std::exchange(other._token, {});
  }
  return *this;
}

void Connection::Disconnect() {
  EventToken token = std::exchange(_token, {});
  // The lock keeps the event's state alive while unsubscribing; an expired state means the
  // event is gone and there is nothing to undo.
  if (token) {
    if (auto state = _eventState.lock()) _unsubscribe(token);
  }
  _eventState.reset();
  _unsubscribe = nullptr;
}

EventToken Connection::Release() {
  _eventState.reset();
  _unsubscribe = nullptr;
  return std::exchange(_token, {});
}

}  // namespace Engine
