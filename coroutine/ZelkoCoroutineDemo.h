#pragma once

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace ZelkoCoroutine {

// A sample scene component that walks through the controller's rules when it starts: a keyless
// start, a refused duplicate, an override, a keyed timer stopped before it fires, a routine that
// ends by itself and a stop by default key. Nothing else uses it.
class ZelkoCoroutineDemo : public Engine::Behaviour {
 public:
  // Counts to `count`, one number every `interval` seconds of game time; default key
  // "ZelkoCoroutineDemo.CountTo".
  static Engine::Routine CountTo(int count, float interval);

 protected:
  void Start() override;

 private:
  static Engine::Routine CountToSteps(int count, float interval);
  static Engine::Routine SayOnce();
};

}  // namespace ZelkoCoroutine
