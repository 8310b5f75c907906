/*
 * Start issues a fixed series of CoroutineController calls, and the routines, timers and finish
 * callbacks they set off log their progress through Say.
 */
#include "coroutine/ZelkoCoroutineDemo.h"

#include <string>

#include "coroutine/CoroutineController.h"
#include "engine/log/Debug.h"
#include "engine/routine/Wait.h"

namespace ZelkoCoroutine {
namespace {

void Say(const std::string& text) {
  Engine::Debug::Log("[ZelkoCoroutineDemo] " + text);
}

CoroutineController::FinishedCallback Report(std::string what) {
  return [what](bool isStopped) { Say(what + (isStopped ? " was stopped" : " ended by itself")); };
}

}  // namespace

// The name does not depend on the arguments, so every CountTo shares one default key and the calls
// in Start compete for it.
Engine::Routine ZelkoCoroutineDemo::CountTo(int count, float interval) {
  return CountToSteps(count, interval).Named("ZelkoCoroutineDemo.CountTo");
}

Engine::Routine ZelkoCoroutineDemo::CountToSteps(int count, float interval) {
  for (int i = 1; i <= count; ++i) {
    Say("count " + std::to_string(i) + " of " + std::to_string(count));
    co_yield Engine::Wait::Seconds(interval);
  }
}

Engine::Routine ZelkoCoroutineDemo::SayOnce() {
  Say("once");
  co_yield Engine::Wait::NextFrame();
}

void ZelkoCoroutineDemo::Start() {
  CoroutineController::StartCoroutine(CountTo(3, 1.0f), false, Report("first count"));
  // Same definition, no key, no override: refused, and its callback never comes.
  CoroutineController::StartCoroutine(CountTo(3, 1.0f), false, Report("refused count"));
  CoroutineController::StartCoroutine(CountTo(10, 0.5f), true, Report("second count"));

  CoroutineController::DoAfterGivenTime(
      2.0f, [] { Say("timer fired"); }, "ZelkoCoroutineDemo.Timer");
  CoroutineController::StopCoroutine("ZelkoCoroutineDemo.Timer");

  CoroutineController::StartCoroutine(SayOnce(), "ZelkoCoroutineDemo.Once", false, Report("once"));
  // The empty count is built only to supply the default key. After 3 seconds the second count, ten
  // waits of 0.5 seconds, still has about 2 seconds to go, so there is something to stop.
  CoroutineController::DoAfterGivenTime(3.0f, [] { CoroutineController::StopCoroutine(CountTo(0, 0.0f)); });
}

}  // namespace ZelkoCoroutine
