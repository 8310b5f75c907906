#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/math/RandomGenerator.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/TimeState.h"

namespace Engine {

// Where the engine's modules hook into a frame (see Context::RunFrame).
enum class FramePhase { Input, FixedStep, Tweens, Render, EndOfFrame };

// One running engine: clock, routines, scene, the frame loop and all the engine's state behind the
// static facades (Time, Random, Application here; Screen, PointerInput, RenderSettings as slots of the
// modules above; Tweens, Prefs, Resources bound by the Runtime). The platform creates it, makes it
// current (binding the static facades) and calls RunFrame once per frame. Several contexts may live at
// once; the facades follow the current one, and a frame makes its context current.
//
// When the first context of the process is created, and when the last one is destroyed, it runs the
// StaticFacades resets (the game's static facades and static events), so a second game, one after the
// other, starts clean. One frame:
//   1. clock: BeginFrame(real time)                 6. routines (after Update, in start order)
//   2. Input hooks                                  7. Tweens hooks
//   3. pending Starts                               8. LateUpdate
//   4. each due fixed step: FixedUpdate, FixedStep  9. Render hooks
//      hooks (physics), routines waiting for it     10. end of frame: deferred destroys, scene
//   5. pending Starts, then Update                      load, EndOfFrame hooks (storage flush)
class Context {
 public:
  using Hook = std::function<void()>;
  using SceneBuilder = std::function<void(Scene&)>;

  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The context the static facades (Time, SceneManager, Application, ...) read; null when none.
  static Context* Current();
  // Unbinds the facades of the context current before (its bindings' unbind) and binds this one's.
  void MakeCurrent();
  // How many contexts are alive in the process.
  static int LiveCount();

  TimeState& Clock() { return _time; }
  const TimeState& Clock() const { return _time; }
  RoutineRunner& Routines() { return _routines; }
  Scene& scene() { return *_scene; }
  ApplicationState& App() { return _application; }
  // This context's random generator (a copy of Random::ProcessGenerator() when it was created).
  RandomGenerator& Generator() { return _random; }

  // State a module above the core keeps for each context (the screen, the pointer queue, the render
  // settings): made on first use, destroyed with the context after its scene.
  template <class T>
  T& Slot();

  // A facade of a module above the core bound to state this context's owner keeps (the Runtime's
  // tweens, store, resources): `bind` runs now when this context is current and whenever it becomes
  // current; `unbind` when another one becomes current or this one is destroyed while current.
  void AddBinding(Hook bind, Hook unbind);

  uint64_t AddHook(FramePhase phase, Hook hook);
  void RemoveHook(uint64_t id);

  // Makes this context current first, when it is not.
  void RunFrame(double realtimeSinceStartup);
  bool InFrame() const { return _inFrame; }

  // Application notifications: broadcast to active behaviours, then raised as events.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  // OnApplicationQuit to everyone, the Quitting event, then the scene is torn down.
  void NotifyQuit();
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }
  bool Paused() const { return _paused; }
  Event<bool> ApplicationPaused;
  Event<bool> ApplicationFocused;
  Event<> ApplicationQuitting;

  // Scenes are registered builders; loading one destroys every object not kept by
  // DontDestroyOnLoad and builds the new scene, at the end of the current frame (or at once
  // when called between frames). An unknown name is refused with an error.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return _activeScene; }
  Event<const std::string&> SceneUnloaded;
  Event<const std::string&> SceneLoaded;

 private:
  static size_t NextSlotId();
  template <class T>
  static size_t SlotId() {
    static const size_t id = NextSlotId();
    return id;
  }
  void Bind();
  void Unbind();
  void RunHooks(FramePhase phase);
  void EndOfFrame();
  void PerformSceneLoad(const std::string& name);

  struct HookEntry {
    uint64_t id;
    FramePhase phase;
    Hook hook;
  };

  struct Binding {
    Hook bind;
    Hook unbind;
  };

  TimeState _time;
  RoutineRunner _routines{_time};
  ApplicationState _application;
  RandomGenerator _random;
  std::vector<std::shared_ptr<void>> _slots;
  std::vector<Binding> _bindings;
  std::unique_ptr<Scene> _scene;
  std::vector<HookEntry> _hooks;
  uint64_t _nextHookId = 1;
  std::map<std::string, SceneBuilder, std::less<>> _sceneBuilders;
  std::string _activeScene;
  std::string _pendingScene;
  bool _inFrame = false;
  bool _paused = false;
  bool _quitRequested = false;
  bool _quit = false;
};

template <class T>
T& Context::Slot() {
  const size_t id = SlotId<T>();
  if (id >= _slots.size()) _slots.resize(id + 1);
  if (!_slots[id]) _slots[id] = std::make_shared<T>();
  return *static_cast<T*>(_slots[id].get());
}

}  // namespace Engine
