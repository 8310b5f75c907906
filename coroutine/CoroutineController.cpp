/*
 * Keeps a registry from key to running routine and changes it only on a few paths. Keyed starts
 * resolve their key, settle a collision and end in Register; stops, overrides and dropped orphans
 * go through Unregister, while a routine that ends by itself comes back through
 * OnCoroutineFinished. Event handlers may start or stop routines in the middle of these steps, so
 * entries are looked up again after handlers could have run. Delayed actions without a key bypass
 * the registry and go straight to the worker.
 */
#include "coroutine/CoroutineController.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "coroutine/CoroutineWorker.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"

namespace ZelkoCoroutine {

// Built on first use, so it also works when called during another file's static initialization.
CoroutineController::Registry& CoroutineController::Entries() {
  static Registry coroutines;
  return coroutines;
}

CoroutineController::AssertionHandler& CoroutineController::Assertion() {
  static AssertionHandler handler;
  return handler;
}

CoroutineController::AssertionHandler CoroutineController::SetAssertionHandler(AssertionHandler handler) {
  return std::exchange(Assertion(), std::move(handler));
}

// Release builds only log and return, and the start stays refused. With NDEBUG undefined the
// handler runs, or the program aborts if none is set.
void CoroutineController::ReportUnnamedCollision() {
  const std::string message =
      "CoroutineController: an unnamed routine was started without a key while another holds the empty key, "
      "and was dropped; name its definition (Routine::Named) or give it a key";
  Engine::Debug::LogError(message);
#ifndef NDEBUG
  if (const AssertionHandler& handler = Assertion()) {
    handler(message);
  } else {
    std::abort();
  }
#endif
}

ZelkoLog::ZelLog& CoroutineController::Log() {
  static ZelkoLog::ZelLog log("CoroutineController", ZelkoLog::DebugLevels::Warning);
  return log;
}

std::string CoroutineController::GenerateKey(const Engine::Routine& routine) {
  return routine.Valid() ? routine.Name() : std::string();
}

void CoroutineController::StartCoroutine(Engine::Routine routine, bool overrideIfExists,
                                         FinishedCallback onFinished) {
  StartCoroutine(std::move(routine), std::nullopt, overrideIfExists, std::move(onFinished));
}

// Only a null pointer means the default key. An empty string stays an explicit empty key, so its
// collision is refused without ReportUnnamedCollision.
void CoroutineController::StartCoroutine(Engine::Routine routine, const char* key, bool overrideIfExists,
                                         FinishedCallback onFinished) {
  OptionalKey optionalKey = key ? OptionalKey(key) : std::nullopt;
  StartCoroutine(std::move(routine), std::move(optionalKey), overrideIfExists, std::move(onFinished));
}

void CoroutineController::StartCoroutine(Engine::Routine routine, OptionalKey key, bool overrideIfExists,
                                         FinishedCallback onFinished) {
  // Done first, so that an entry whose host is gone doesn't cause a refusal.
  DropOrphans();
  const bool byDefaultKey = !key;
  // The name has to be read here, before the routine is moved into Register.
  std::string resolved = key ? std::move(*key) : GenerateKey(routine);
  if (Entries().contains(resolved)) {
    if (!overrideIfExists) {
      Log().Error(
          "Coroutine ALREADY exists! Key: " + resolved +
          "\nHint: You can override it or if you want multiple instances then give this coroutine a key!");
      // The controller's log may well be off, and nothing tells two unnamed routines apart.
      if (byDefaultKey && resolved.empty()) ReportUnnamedCollision();
      return;
    }
    Log().Info("Coroutine already exists! It will be OVERRIDEN! Key: " + resolved);
    // Raises CoroutineFinished, and a handler may start the same key again at once; Register deals
    // with that.
    StopCoroutine(resolved);
  }
  Register(std::move(resolved), std::move(routine), std::move(onFinished));
}

void CoroutineController::Register(std::string key, Engine::Routine routine, FinishedCallback onFinished) {
  Log().Debug("Coroutine will be started. Key: " + key);
  // The key is copied into the handle because the registry still needs it below.
  auto coroutine = std::make_shared<ZelCoroutine>(key, std::move(routine), std::move(onFinished));
  // Removed before it is called: the handler unsubscribes itself.
  coroutine->Finished.AddOnce(&CoroutineController::OnCoroutineFinished);
  coroutine->Start();
  Registry& entries = Entries();
  // Only a handler of the stop that made room can have taken the key again meanwhile; the newest
  // start wins, as an override would.
  if (auto taken = entries.find(key); taken != entries.end()) Unregister(taken);
  entries.insert_or_assign(std::move(key), coroutine);
  // Raised after the insertion, so a handler can already find the routine by its key.
  if (CoroutineStarted.HasSubscribers()) CoroutineStarted.Raise(coroutine);
}

void CoroutineController::Unregister(Registry::iterator entry) {
  // A copy of the handle, since erasing the entry destroys the registry's own reference while the
  // event still needs the object.
  std::shared_ptr<ZelCoroutine> coroutine = entry->second;
  coroutine->Stop();
  // Erased before the event is raised, so that a handler can start a new routine under the same
  // key.
  Entries().erase(entry);
  CoroutineFinished.Raise(coroutine, true);
}

// An unknown key changes nothing and logs an error. That includes a key whose entry has just been
// dropped as an orphan.
void CoroutineController::StopCoroutine(const std::string& key) {
  DropOrphans();
  Registry& entries = Entries();
  auto entry = entries.find(key);
  if (entry == entries.end()) {
    Log().Error("Coroutine does NOT exist! Key: " + key);
    return;
  }
  Unregister(entry);
  Log().Debug("Coroutine is STOPPED! Key: " + key);
}

// Only the name counts: a newly built routine stops whichever one is registered under that name,
// and is not run itself.
void CoroutineController::StopCoroutine(const Engine::Routine& routine) {
  if (!routine.Valid()) return;
  StopCoroutine(GenerateKey(routine));
}

bool CoroutineController::IsCoroutineRunning(const std::string& key) {
  // Even this query can therefore remove entries and raise CoroutineFinished.
  DropOrphans();
  const Registry& entries = Entries();
  auto entry = entries.find(key);
  return entry != entries.end() && entry->second->Running();
}

bool CoroutineController::IsCoroutineRunning(const Engine::Routine& routine) {
  return IsCoroutineRunning(GenerateKey(routine));
}

void CoroutineController::OnCoroutineFinished(const std::shared_ptr<ZelCoroutine>& coroutine,
                                              bool isStopped) {
  // A stop has already unregistered the key and raised CoroutineFinished.
  if (isStopped) return;
  Registry& entries = Entries();
  auto entry = entries.find(coroutine->Key());
  // The entry may hold a successor under the same key; only the handle's own entry is removed.
  if (entry == entries.end() || entry->second != coroutine) {
    Log().Error("Coroutine does NOT exist! Key: " + coroutine->Key());
    return;
  }
  // Erased before the event here too, so handlers see the key as free.
  entries.erase(entry);
  CoroutineFinished.Raise(coroutine, false);
}

void CoroutineController::DropOrphans() {
  Registry& entries = Entries();
  // Collected first because Unregister raises an event whose handlers may change the registry,
  // which could invalidate a running iteration. The shared pointers keep the handles alive
  // meanwhile.
  std::vector<std::shared_ptr<ZelCoroutine>> orphans;
  for (const auto& [key, coroutine] : entries) {
    if (!coroutine->WrapperAlive()) orphans.push_back(coroutine);
  }
  for (const auto& orphan : orphans) {
    auto entry = entries.find(orphan->Key());
    // A handler called for an earlier orphan may have removed this one or put a new routine under
    // its key.
    if (entry == entries.end() || entry->second != orphan) continue;
    Log().Warning("Coroutine's host is gone, it is dropped! Key: " + orphan->Key());
    Unregister(entry);
  }
}

void CoroutineController::StartUnregistered(Engine::Routine routine) {
  // Without a worker the routine is discarded and its action never runs.
  if (CoroutineWorker* host = CoroutineWorker::Instance()) host->StartCoroutine(std::move(routine));
}

void CoroutineController::DoAfterGivenTime(float time, Action action, OptionalKey key, bool overrideIfExists,
                                           bool ignoreTimeScale) {
  Engine::Routine routine =
      ignoreTimeScale ? WaitInRealtime(time, std::move(action)) : Wait(time, std::move(action));
  // The wait routines are unnamed, so registering them without a key would make them all collide
  // on the empty default key.
  if (!key) {
    StartUnregistered(std::move(routine));
    return;
  }
  StartCoroutine(std::move(routine), std::move(key), overrideIfExists);
}

void CoroutineController::DoAfterCondition(Predicate predicate, Action action, OptionalKey key) {
  Engine::Routine routine = WaitUntil(std::move(predicate), std::move(action));
  if (!key) {
    StartUnregistered(std::move(routine));
    return;
  }
  // Skipping the collision check would leave two routines behind one key; take the key over instead.
  StartCoroutine(std::move(routine), std::move(key), true);
}

void CoroutineController::DoAfterFixedUpdate(Action action, OptionalKey key, bool ignoreTimeScale) {
  // Read once at the call: a step of 0.02 means one wait of 0.02 seconds, which a later change of
  // the step doesn't affect.
  const float step = Engine::Time::FixedDeltaTime();
  Engine::Routine routine =
      ignoreTimeScale ? WaitInRealtime(step, std::move(action)) : Wait(step, std::move(action));
  if (!key) {
    StartUnregistered(std::move(routine));
    return;
  }
  StartCoroutine(std::move(routine), std::move(key), true);
}

// Parameters are taken by value in these three coroutines because the body continues after the
// caller has returned, when references could dangle. An empty action just ends the wait.
Engine::Routine CoroutineController::Wait(float time, Action action) {
  co_yield Engine::Wait::Seconds(time);
  if (action) action();
}

Engine::Routine CoroutineController::WaitInRealtime(float time, Action action) {
  co_yield Engine::Wait::Realtime(time);
  if (action) action();
}

Engine::Routine CoroutineController::WaitUntil(Predicate predicate, Action action) {
  co_yield Engine::Wait::Until(std::move(predicate));
  if (action) action();
}

// Raises no event for the forgotten routines. The assertion handler and the log are kept.
void CoroutineController::ResetStaticState() {
  Entries().clear();
  CoroutineStarted.Clear();
  CoroutineFinished.Clear();
}

namespace {

// A new game starts with no registered routine and no subscriber.
const Engine::StaticFacades::Registrar coroutineControllerRegistrar("CoroutineController", [] {
  CoroutineController::ResetStaticState();
});

}  // namespace

}  // namespace ZelkoCoroutine
