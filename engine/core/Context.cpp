/*
 * Runs one game: its clock, random generator, scene, routines and hooks, with the static facades
 * pointing at whichever context is current. RunFrame makes its context current and then drives the
 * phases in a fixed order, leaving destruction and scene changes to the end of the frame. Hooks
 * and bindings may change the lists they are called from, so the loops work on ids, indices and
 * copies. The current pointer and the live count are plain globals without locking, so contexts
 * must be used from one thread.
 */
#include "engine/core/Context.h"

#include <algorithm>
#include <exception>

#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
Context* g_current = nullptr;
int g_live = 0;
// Counts across all contexts, so a slot id means the same thing in each of them.
size_t g_slotIds = 0;
}  // namespace

Context::Context() : _random(Random::ProcessGenerator()), _scene(std::make_unique<Scene>(*this)) {
  // The first game of the process, or the next one after the last ended: nothing of an earlier one
  // may be left in the static facades (a context made while another runs shares them with it).
  if (g_live++ == 0) StaticFacades::ResetAll();
}

Context::~Context() {
  // Tear the scene down while the clock and routines still exist: OnDestroy may touch them.
  _scene->DestroyEverything();
  // Comes after the scene, because OnDestroy code may still start or stop routines.
  _routines.StopEverything();
  // The unbind hooks run while this is still the current context and its slots still exist; the
  // slots go afterwards.
  if (g_current == this) {
    Unbind();
    g_current = nullptr;
  }
  _slots.clear();
  if (--g_live == 0) StaticFacades::ResetAll();
}

Context* Context::Current() {
  return g_current;
}

int Context::LiveCount() {
  return g_live;
}

void Context::MakeCurrent() {
  if (g_current == this) return;
  if (g_current) g_current->Unbind();
  // Set before Bind, so that bind hooks already find this context through Current().
  g_current = this;
  Bind();
}

void Context::Bind() {
  Time::Bind(&_time);
  Random::Bind(&_random);
  // A binding may add another: walk by index.
  for (size_t i = 0; i < _bindings.size(); ++i) {
    // Called through a copy, as a binding added during the call may reallocate the vector.
    Hook bind = _bindings[i].bind;
    if (bind) bind();
  }
}

void Context::Unbind() {
  // Undoes the bindings in reverse order, before the clock and random generator they may use; the
  // test-then-decrement form stops the unsigned index at 0.
  for (size_t i = _bindings.size(); i-- > 0;) {
    Hook unbind = _bindings[i].unbind;
    if (unbind) unbind();
  }
  Random::Bind(nullptr);
  Time::Bind(nullptr);
}

void Context::AddBinding(Hook bind, Hook unbind) {
  _bindings.push_back({std::move(bind), std::move(unbind)});
  // Bind has already run for a current context, so a late binding has to be run here.
  if (g_current == this && _bindings.back().bind) {
    Hook run = _bindings.back().bind;
    run();
  }
}

size_t Context::NextSlotId() {
  return g_slotIds++;
}

uint64_t Context::AddHook(FramePhase phase, Hook hook) {
  uint64_t id = _nextHookId++;
  _hooks.push_back({id, phase, std::move(hook)});
  return id;
}

void Context::RemoveHook(uint64_t id) {
  std::erase_if(_hooks, [id](const HookEntry& entry) { return entry.id == id; });
}

void Context::RunHooks(FramePhase phase) {
  // Hooks may add or remove hooks; run the ones present when the phase began, still present.
  std::vector<uint64_t> ids;
  for (const auto& entry : _hooks) {
    if (entry.phase == phase) ids.push_back(entry.id);
  }
  for (uint64_t id : ids) {
    auto it = std::find_if(_hooks.begin(), _hooks.end(), [id](const HookEntry& e) { return e.id == id; });
    if (it == _hooks.end()) continue;
    // The copy keeps the callable alive if the hook removes itself or adds others while running.
    Hook hook = it->hook;
    try {
      hook();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("exception in a frame hook: ") + e.what());
    } catch (...) {
      Debug::LogError("unknown exception in a frame hook");
    }
  }
}

void Context::RunFrame(double realtimeSinceStartup) {
  if (_quit) return;
  MakeCurrent();
  _inFrame = true;
  _time.BeginFrame(realtimeSinceStartup);
  RunHooks(FramePhase::Input);
  _scene->RunPendingStarts();
  // Runs zero or more times a frame, depending on the time accumulated. Starts are flushed after
  // each step so that a behaviour created in one step has started before the next.
  while (_time.FixedStepDue()) {
    _time.BeginFixedStep();
    _scene->FixedUpdate();
    RunHooks(FramePhase::FixedStep);
    _routines.TickFixedStep();
    _time.EndFixedStep();
    _scene->RunPendingStarts();
  }
  // Needed before Update even when no fixed step was due.
  _scene->RunPendingStarts();
  _scene->Update();
  _routines.Tick();
  RunHooks(FramePhase::Tweens);
  _scene->LateUpdate();
  RunHooks(FramePhase::Render);
  EndOfFrame();
  _inFrame = false;
}

// Destroys requested during the frame are finished before a pending scene is built, and the
// EndOfFrame hooks already see the new scene.
void Context::EndOfFrame() {
  _scene->ProcessDestroys();
  if (!_pendingScene.empty()) {
    // Emptied before loading: a load requested by the scene builder is still inside the frame, so
    // it is stored for the next frame's end instead of being lost.
    std::string name = std::exchange(_pendingScene, {});
    PerformSceneLoad(name);
  }
  RunHooks(FramePhase::EndOfFrame);
}

void Context::NotifyPause(bool paused) {
  _paused = paused;
  _scene->BroadcastPause(paused);
  ApplicationPaused.Raise(paused);
}

void Context::NotifyFocus(bool focused) {
  _scene->BroadcastFocus(focused);
  ApplicationFocused.Raise(focused);
}

// The request flag goes up before the broadcast, so handlers see IsQuitting() as true. `_quit`
// then blocks further frames and a second teardown.
void Context::NotifyQuit() {
  if (_quit) return;
  _quitRequested = true;
  _scene->BroadcastQuit();
  ApplicationQuitting.Raise();
  _quit = true;
  _scene->DestroyEverything();
  _routines.StopEverything();
}

void Context::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  _sceneBuilders[std::move(name)] = std::move(builder);
}

bool Context::LoadScene(std::string_view name) {
  auto it = _sceneBuilders.find(name);
  if (it == _sceneBuilders.end()) {
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded because it has not been registered");
    return false;
  }
  // Mid-frame only the name is kept, so the last of several requests wins, and true means accepted
  // rather than loaded.
  if (_inFrame) {
    _pendingScene = it->first;
  } else {
    PerformSceneLoad(it->first);
  }
  return true;
}

void Context::PerformSceneLoad(const std::string& name) {
  // The first load has no active scene, so nothing is destroyed and SceneUnloaded isn't raised.
  if (!_activeScene.empty()) {
    std::string old = _activeScene;
    _scene->DestroySceneObjects();
    _scene->ProcessDestroys();
    SceneUnloaded.Raise(old);
  }
  _activeScene = name;
  {
    Scene::ConstructionScope scope(*_scene);
    try {
      _sceneBuilders[name](*_scene);
    } catch (const std::exception& e) {
      // What was built before the exception stays, and SceneLoaded is still raised.
      Debug::LogError("exception while building scene '" + name + "': " + e.what());
    }
  }
  SceneLoaded.Raise(_activeScene);
}

}  // namespace Engine
