#pragma once

#include <memory>

namespace Engine {

struct RoutineState;

// A weak reference to a started routine. Copyable; never keeps the routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

  // True while the routine has neither finished nor been stopped.
  bool IsRunning() const;
  // True for a handle that was never given a routine (a refused start).
  bool Empty() const;
  std::shared_ptr<RoutineState> Lock() const { return _state.lock(); }

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a._state.owner_before(b._state) && !b._state.owner_before(a._state);
  }

 private:
  std::weak_ptr<RoutineState> _state;
};

}  // namespace Engine
