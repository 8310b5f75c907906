#include "coroutine/CoroutineWorker.h"

#include <algorithm>
#include <memory>

#include "coroutine/CoroutineController.h"
#include "coroutine/ZelCoroutine.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/Debug.h"

namespace ZelkoCoroutine {

CoroutineWorker* CoroutineWorker::Instance() {
  Engine::Context* context = Engine::Context::Current();
  CoroutineWorker* live = _instance.Get();
  // A worker whose destruction is pending would refuse every start and take its routines with it.
  if (live != nullptr && !live->IsDestroyRequested() && &live->gameObject().scene().context() == context) {
    return live;
  }
  if (context == nullptr) {
    Engine::Debug::LogError("CoroutineWorker can't be created because no engine context is running");
    return nullptr;
  }
  Engine::GameObject& go = Engine::CreateGameObject("_CoroutineWorker");
  CoroutineWorker& worker = go.AddComponent<CoroutineWorker>();
  _instance = &worker;
  Engine::DontDestroyOnLoad(go);
  return &worker;
}

void CoroutineWorker::Awake() {
  // The connections end with the component, so a destroyed worker is never called back.
  _startedConnection =
      CoroutineController::CoroutineStarted.Subscribe([this](const std::shared_ptr<ZelCoroutine>& coroutine) {
        _activeCoroutines.push_back(coroutine->Key());
      });
  _finishedConnection = CoroutineController::CoroutineFinished.Subscribe(
      [this](const std::shared_ptr<ZelCoroutine>& coroutine, bool) {
        auto it = std::find(_activeCoroutines.begin(), _activeCoroutines.end(), coroutine->Key());
        if (it != _activeCoroutines.end()) _activeCoroutines.erase(it);
      });
}

void CoroutineWorker::OnDestroy() {
  _startedConnection.Disconnect();
  _finishedConnection.Disconnect();
  // The engine has already stopped this object's routines; their keys must not stay registered.
  CoroutineController::DropOrphans();
}

}  // namespace ZelkoCoroutine
