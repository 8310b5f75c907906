#pragma once

#include "coroutine/CoroutineController.h"

namespace ZelkoCoroutine {

// Delayed calls with the action first.
namespace ActionExtensions {

// Calls `action` once after `time` seconds of real time; a registered key refuses the timer.
void DoAfterGivenTime(CoroutineController::Action action, float time,
                      CoroutineController::OptionalKey key = std::nullopt);

}  // namespace ActionExtensions
}  // namespace ZelkoCoroutine
