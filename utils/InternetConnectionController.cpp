/*
 * Turns reachability readings into a connected flag and an event. Initialize takes the first
 * reading and starts Poll; readings pass through SetReachability, and a changed one reaches
 * SetHasConnection, which raises StatusChanged if the flag flips. A move between two reachable
 * kinds therefore raises nothing.
 */
#include "utils/InternetConnectionController.h"

#include <memory>

#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/device/SystemInfo.h"
#include "engine/log/Debug.h"

namespace ZelkoUtils {
namespace {
// The poll's host key on the routine runner; no object owns it, so only a context's end stops it.
const char g_pollHost = 0;
}  // namespace

void InternetConnectionController::SetHasConnection(bool value) {
  if (_hasConnection == value) return;
  // Stored before the raise, so a listener that calls HasConnection sees the new value.
  _hasConnection = value;
  StatusChanged.Raise(value);
}

void InternetConnectionController::SetReachability(Engine::NetworkReachability reachability) {
  if (_reachability == reachability) return;
  _reachability = reachability;
  SetHasConnection(reachability != Engine::NetworkReachability::NotReachable);
}

void InternetConnectionController::Initialize() {
  if (_initialized) return;
  _initialized = true;
  SetReachability(Engine::SystemInfo::InternetReachability());
  Engine::Context* context = Engine::Context::Current();
  if (context == nullptr) {
    Engine::Debug::LogError(
        "[InternetConnectionController] no engine context: the connection is not followed");
    return;
  }
  context->Routines().Start(Poll(), &g_pollHost);
}

Engine::Routine InternetConnectionController::Poll() {
  // Initialize has just taken a reading, so the first poll waits a frame.
  co_yield Engine::Wait::NextFrame();
  while (true) {
    SetReachability(Engine::SystemInfo::InternetReachability());
    co_yield Engine::Wait::Realtime(1.0f);
  }
}

void InternetConnectionController::DoAfterConnectionAvailable(std::function<void()> action) {
  if (_hasConnection) {
    if (action) action();
    return;
  }
  // The handler needs its own token to unsubscribe, but Add returns it only after the handler is
  // built; the shared pointer lets the handler see it once assigned.
  auto token = std::make_shared<Engine::EventToken>();
  *token = StatusChanged.Add([token, action = std::move(action)](bool hasConnection) {
    if (!hasConnection) return;
    StatusChanged.Remove(*token);
    if (action) action();
  });
}

// Writes the fields directly, so no listener hears of the reset. Clear also drops actions still
// waiting for a connection.
void InternetConnectionController::ResetStaticState() {
  _hasConnection = false;
  _initialized = false;
  _reachability = Engine::NetworkReachability::NotReachable;
  StatusChanged.Clear();
}

namespace {

// A new game starts unwatched and disconnected; the old poll ended with its context.
const Engine::StaticFacades::Registrar internetConnectionControllerRegistrar(
    "InternetConnectionController", [] { InternetConnectionController::ResetStaticState(); });

}  // namespace

}  // namespace ZelkoUtils
