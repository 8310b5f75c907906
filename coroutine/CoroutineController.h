#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "coroutine/ZelCoroutine.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "utils/ZelLog.h"

namespace ZelkoCoroutine {

// Routines registered by string key and run on the one persistent CoroutineWorker, so any code can
// start, replace, stop or query a routine by key; plus one-shot delayed actions.
//
// Default keys: a routine started without a key is registered under its definition's name, which
// C++ cannot derive from a coroutine object. Name every routine that is started, stopped or queried
// by default key after its definition, best inside a function that builds it:
//
//   Engine::Routine PanelFader::FadeIn(float seconds) { return
//   FadeInSteps(seconds).Named("PanelFader.FadeIn"); }
//
// so all routines of one definition share a key and different definitions differ. An unnamed routine
// (and a null one) has the empty default key.
//
// Keyed starts run nothing at once: the routine's first step comes on the next frame, after the key
// is registered. (The engine's own Behaviour::StartCoroutine runs the first step inside the call.)
class CoroutineController {
 public:
  using FinishedCallback = ZelCoroutine::FinishedCallback;
  using Action = std::function<void()>;
  using Predicate = std::function<bool()>;
  // A key that may be absent: absent means "the default key" for starts, "keyless" for delayed actions.
  using OptionalKey = std::optional<std::string>;
  using Registry = std::map<std::string, std::shared_ptr<ZelCoroutine>, std::less<>>;

  // Starts under the routine's default key (see above).
  static void StartCoroutine(Engine::Routine routine, bool overrideIfExists = false,
                             FinishedCallback onFinished = {});
  // Starts under `key`; an absent key means the default key. On a registered key the start is
  // refused with an error, or with `overrideIfExists` the registered routine is stopped first.
  static void StartCoroutine(Engine::Routine routine, OptionalKey key, bool overrideIfExists = false,
                             FinishedCallback onFinished = {});
  // Keeps a string literal key from converting to the bool of the keyless form; null means absent.
  static void StartCoroutine(Engine::Routine routine, const char* key, bool overrideIfExists = false,
                             FinishedCallback onFinished = {});

  static void StopCoroutine(const std::string& key);
  // Stops by the routine's default key; does nothing for a null routine.
  static void StopCoroutine(const Engine::Routine& routine);

  // `key` is registered and its routine's running flag is set (false inside its own completion callback).
  static bool IsCoroutineRunning(const std::string& key);
  static bool IsCoroutineRunning(const Engine::Routine& routine);

  // Calls `action` once after `time` seconds, of real time by default. Without a key the timer is
  // not registered and cannot be stopped; with one the collision rules of StartCoroutine apply.
  static void DoAfterGivenTime(float time, Action action, OptionalKey key = std::nullopt,
                               bool overrideIfExists = false, bool ignoreTimeScale = true);
  // Calls `action` once on the first frame (from the next one on) that `predicate` holds. A key that
  // is already registered is taken over: the registered routine is stopped, as with an override.
  static void DoAfterCondition(Predicate predicate, Action action, OptionalKey key = std::nullopt);
  // Calls `action` once after one physics time step (the step length read now), of real time by
  // default. A registered key is taken over, as with DoAfterCondition.
  static void DoAfterFixedUpdate(Action action, OptionalKey key = std::nullopt, bool ignoreTimeScale = true);

  // The default key: the routine's name; empty for an unnamed or null routine.
  static std::string GenerateKey(const Engine::Routine& routine);

  // Debug builds call this after refusing a start that cannot have been meant (a second unnamed
  // routine behind the empty default key), once the engine's error is logged. By default it aborts;
  // tests replace it to see the refusal through. Returns the previous one; an empty one restores
  // the abort.
  using AssertionHandler = std::function<void(const std::string& message)>;
  static AssertionHandler SetAssertionHandler(AssertionHandler handler);

  // Key → handle of every registered routine (read-only; at most one routine per key).
  static const Registry& Coroutines() { return Entries(); }
  // "CoroutineController", level Warning.
  static ZelkoLog::ZelLog& Log();

  // Raised after a routine has been registered.
  static inline Engine::Event<const std::shared_ptr<ZelCoroutine>&> CoroutineStarted;
  // Raised once for every registered routine, when it leaves the registry: with true at the moment
  // it is stopped, with false after its own callback when it ends by itself.
  static inline Engine::Event<const std::shared_ptr<ZelCoroutine>&, bool> CoroutineFinished;

  // Forgets every registered routine (without stopping it) and the events' subscribers: a new game's
  // start (the StaticFacades reset, when no context is alive).
  static void ResetStaticState();

 private:
  friend class CoroutineWorker;

  static Registry& Entries();
  static AssertionHandler& Assertion();
  // Makes a refused start under the empty default key loud, whatever the log settings.
  static void ReportUnnamedCollision();
  // Registers without the collision check and starts; the routine's first step comes next frame.
  static void Register(std::string key, Engine::Routine routine, FinishedCallback onFinished);
  // Stops the registered handle, removes it and raises CoroutineFinished(handle, true).
  static void Unregister(Registry::iterator entry);
  static void OnCoroutineFinished(const std::shared_ptr<ZelCoroutine>& coroutine, bool isStopped);
  // Drops the entries whose wrapper died with its host (deactivated or destroyed), which would
  // otherwise block their keys for good.
  static void DropOrphans();
  // Starts a keyless delayed action on the host directly: not registered, no events.
  static void StartUnregistered(Engine::Routine routine);

  static Engine::Routine Wait(float time, Action action);
  static Engine::Routine WaitInRealtime(float time, Action action);
  static Engine::Routine WaitUntil(Predicate predicate, Action action);
};

}  // namespace ZelkoCoroutine
