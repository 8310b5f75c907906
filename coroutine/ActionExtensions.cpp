/*
 * Forwards to CoroutineController with overriding off and real time on, so a key in use is never
 * taken over.
 */
#include "coroutine/ActionExtensions.h"

#include <utility>

namespace ZelkoCoroutine::ActionExtensions {

void DoAfterGivenTime(CoroutineController::Action action, float time, CoroutineController::OptionalKey key) {
  CoroutineController::DoAfterGivenTime(time, std::move(action), std::move(key), false, true);
}

}  // namespace ZelkoCoroutine::ActionExtensions
