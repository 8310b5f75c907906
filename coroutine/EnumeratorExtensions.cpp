/*
 * Forwards each call to the CoroutineController function of the same name and keeps no state.
 * By-value routines, keys and callbacks are moved on, so the controller takes them over without a
 * copy here.
 */
#include "coroutine/EnumeratorExtensions.h"

#include <utility>

namespace ZelkoCoroutine::EnumeratorExtensions {

void StartCoroutine(Engine::Routine routine, bool overrideIfExists,
                    CoroutineController::FinishedCallback onFinished) {
  CoroutineController::StartCoroutine(std::move(routine), overrideIfExists, std::move(onFinished));
}

void StartCoroutine(Engine::Routine routine, CoroutineController::OptionalKey key, bool overrideIfExists,
                    CoroutineController::FinishedCallback onFinished) {
  CoroutineController::StartCoroutine(std::move(routine), std::move(key), overrideIfExists,
                                      std::move(onFinished));
}

// The pointer goes on unconverted, so a null key reaches the controller as null.
void StartCoroutine(Engine::Routine routine, const char* key, bool overrideIfExists,
                    CoroutineController::FinishedCallback onFinished) {
  CoroutineController::StartCoroutine(std::move(routine), key, overrideIfExists, std::move(onFinished));
}

void StopCoroutine(const Engine::Routine& routine) {
  CoroutineController::StopCoroutine(routine);
}

// The routine is only borrowed: its frames are left as they are.
void StopCoroutine(const Engine::Routine&, const std::string& key) {
  CoroutineController::StopCoroutine(key);
}

}  // namespace ZelkoCoroutine::EnumeratorExtensions
