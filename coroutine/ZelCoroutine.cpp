#include "coroutine/ZelCoroutine.h"

#include <exception>
#include <utility>

#include "coroutine/CoroutineWorker.h"
#include "engine/log/Debug.h"

namespace ZelkoCoroutine {
namespace {

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

ZelCoroutine::ZelCoroutine(std::string key, Engine::Routine routine, FinishedCallback callback)
    : _key(std::move(key)), _callback(std::move(callback)), _routineName(routine.Name()) {
  if (routine.Valid()) _frames.push_back(routine.Release());
}

ZelCoroutine::~ZelCoroutine() {
  ReleaseFrames();
}

void ZelCoroutine::Start() {
  if (_started) return;
  std::shared_ptr<ZelCoroutine> self = weak_from_this().lock();
  if (!self) {
    Engine::Debug::LogError("ZelCoroutine '" + _key + "' must be owned by a shared_ptr to be started");
    return;
  }
  _started = true;
  _running = true;
  CoroutineWorker* host = CoroutineWorker::Instance();
  if (host == nullptr) return;  // Instance has logged why; the controller drops the orphan.
  _wrapper = host->StartCoroutine(CallWrapper(std::move(self)).Named(_key));
}

void ZelCoroutine::Stop() {
  _running = false;
  _stopped = true;
}

Engine::Routine ZelCoroutine::CallWrapper(std::shared_ptr<ZelCoroutine> self) {
  co_yield Engine::Wait::NextFrame();
  while (self->_running) {
    std::optional<Engine::WaitInstruction> wait = self->Advance();
    if (!wait) {
      self->_running = false;
      continue;
    }
    co_yield std::move(*wait);
  }
  // Nothing of the wrapped routine runs any more; free what its frames captured now rather than
  // when the last holder of the handle lets go.
  self->ReleaseFrames();
  if (FinishedCallback callback = self->_callback) {
    // A throwing callback must not keep Finished from being raised, or the key would stay registered.
    try {
      callback(self->_stopped);
    } catch (const std::exception& e) {
      Engine::Debug::LogError("Coroutine callback threw. Key: " + self->_key + ": " + e.what());
    } catch (...) {
      Engine::Debug::LogError("Coroutine callback threw an unknown exception. Key: " + self->_key);
    }
  }
  self->Finished.Raise(self, self->_stopped);
}

std::optional<Engine::WaitInstruction> ZelCoroutine::Advance() {
  while (!_frames.empty()) {
    Engine::Routine::Handle frame = _frames.back();
    frame.resume();
    auto& promise = frame.promise();
    if (promise.error) {
      std::string what = Describe(std::exchange(promise.error, nullptr));
      std::string name = _routineName.empty() ? "" : " (" + _routineName + ")";
      Engine::Debug::LogError("Coroutine" + name + " stopped by an exception. Key: " + _key + ": " + what);
      ReleaseFrames();
      return std::nullopt;
    }
    if (frame.done()) {
      _frames.pop_back();
      frame.destroy();
      continue;  // the caller of a nested routine goes on at once
    }
    if (promise.child) {
      _frames.push_back(std::exchange(promise.child, {}));
      continue;
    }
    return std::exchange(promise.wait, {});
  }
  return std::nullopt;
}

void ZelCoroutine::ReleaseFrames() {
  while (!_frames.empty()) {
    Engine::Routine::Handle frame = _frames.back();
    _frames.pop_back();
    frame.destroy();
  }
}

}  // namespace ZelkoCoroutine
