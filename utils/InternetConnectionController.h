#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/device/NetworkReachability.h"
#include "engine/routine/Routine.h"

namespace ZelkoUtils {

// Follows the platform's network reachability and tells listeners when the connection comes and
// goes. Nothing is sent to test the connection: it is the platform's flag only.
class InternetConnectionController {
 public:
  static bool HasConnection() { return _hasConnection; }
  // A new value is stored and raises StatusChanged; the current value does nothing.
  static void SetHasConnection(bool value);
  static inline Engine::Event<bool> StatusChanged;

  // Once: reads the reachability now, then polls it every second of real time from the next frame
  // on. The poll runs on the engine's routine runner, as the keyed routine manager sits above this
  // layer.
  static void Initialize();
  // Runs the action now when connected, otherwise once at the next change to connected.
  static void DoAfterConnectionAvailable(std::function<void()> action);

  // Back to the state before Initialize, with no listeners (registered with StaticFacades; the poll
  // ends with its context).
  static void ResetStaticState();

 private:
  static void SetReachability(Engine::NetworkReachability reachability);
  static Engine::Routine Poll();

  static inline bool _hasConnection = false;
  static inline bool _initialized = false;
  static inline Engine::NetworkReachability _reachability = Engine::NetworkReachability::NotReachable;
};

}  // namespace ZelkoUtils
