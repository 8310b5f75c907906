#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace ZelkoCoroutine {

// The persistent host of the controller's routines: one scene object named "_CoroutineWorker",
// created on first use and kept across scene loads. Only Instance() sets the host, so a worker
// placed in a scene by hand never hosts anything (it still mirrors the registered keys).
class CoroutineWorker : public Engine::Behaviour {
 public:
  // The live host of the running engine, created if there is none (or the old one is being
  // destroyed). Null, with an error, when no engine context is current.
  static CoroutineWorker* Instance();

  // The registered keys in order of registration, for inspection only; keyless delayed actions
  // never appear here.
  const std::vector<std::string>& ActiveCoroutines() const { return _activeCoroutines; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> _activeCoroutines;
  Engine::Connection _startedConnection;
  Engine::Connection _finishedConnection;

  static inline Engine::Ref<CoroutineWorker> _instance;
};

}  // namespace ZelkoCoroutine
