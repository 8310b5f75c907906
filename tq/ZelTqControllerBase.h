#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "utils/SingletonBehaviour.h"

namespace ZelkoTQ {

// The scene component through which the game uses the backend client, and its gate: IsInitialized
// becomes true once remote settings are available. Stand-in: there is no backend client yet, so
// the gate opens one physics step after the controller starts, as it does offline with no stored
// settings (every remote variable keeps its default).
class ZelTqControllerBase : public ZelkoUtils::SingletonBehaviour<ZelTqControllerBase> {
 public:
  using Action = std::function<void()>;

  static bool IsInitialized() { return _isInitialized; }
  // A new value is stored and, when it is true, Initialized is raised; the current value does nothing.
  static void SetIsInitialized(bool value);
  static inline Engine::Event<> Initialized;

  // Runs the action now when the gate is open, otherwise once when it opens.
  static void DoAfterInitialized(Action action);

  // Back to a closed gate with no waiting actions (tests and restarts within one process).
  static void ResetStaticState();

 protected:
  void OnAwake() override {}
  void Start() override;

 private:
  static inline bool _isInitialized = false;
};

}  // namespace ZelkoTQ
