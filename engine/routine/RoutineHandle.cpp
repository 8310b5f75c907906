/*
 * Queries a routine's state, locking it only for the call.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/routine/RoutineState.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
  std::shared_ptr<RoutineState> state = _state.lock();
  return state && !state->finished;
}

bool RoutineHandle::Empty() const {
  // Compares ownership, not expiry: a handle whose routine state is gone is still not empty.
  return !_state.owner_before(std::weak_ptr<RoutineState>{}) &&
         !std::weak_ptr<RoutineState>{}.owner_before(_state);
}

}  // namespace Engine
