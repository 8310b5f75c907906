#pragma once

#include <string>

#include "coroutine/CoroutineController.h"
#include "engine/routine/Routine.h"

namespace ZelkoCoroutine {

// The controller's routine operations with the routine first, for call sites that read better so.
namespace EnumeratorExtensions {

void StartCoroutine(Engine::Routine routine, bool overrideIfExists = false,
                    CoroutineController::FinishedCallback onFinished = {});
void StartCoroutine(Engine::Routine routine, CoroutineController::OptionalKey key,
                    bool overrideIfExists = false, CoroutineController::FinishedCallback onFinished = {});
// Keeps a string literal key from converting to the bool of the keyless form; null means absent.
void StartCoroutine(Engine::Routine routine, const char* key, bool overrideIfExists = false,
                    CoroutineController::FinishedCallback onFinished = {});
// Stops by the routine's default key.
void StopCoroutine(const Engine::Routine& routine);
// Stops `key`; the routine is not used.
void StopCoroutine(const Engine::Routine& routine, const std::string& key);

}  // namespace EnumeratorExtensions
}  // namespace ZelkoCoroutine
