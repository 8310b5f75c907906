#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/TimeState.h"

namespace Engine {

// Where the engine's modules hook into a frame (see Context::RunFrame).
enum class FramePhase { Input, FixedStep, Tweens, Render, EndOfFrame };

// One running engine: clock, routines, scene and the frame loop. The platform creates it, makes
// it current (binding the static facades) and calls RunFrame once per frame. One frame:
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

  // The context the static facades (Time, SceneManager, Application) read; null when none.
  static Context* Current();
  void MakeCurrent();

  TimeState& Clock() { return _time; }
  const TimeState& Clock() const { return _time; }
  RoutineRunner& Routines() { return _routines; }
  Scene& scene() { return *_scene; }

  uint64_t AddHook(FramePhase phase, Hook hook);
  void RemoveHook(uint64_t id);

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
  void RunHooks(FramePhase phase);
  void EndOfFrame();
  void PerformSceneLoad(const std::string& name);

  struct HookEntry {
    uint64_t id;
    FramePhase phase;
    Hook hook;
  };

  TimeState _time;
  RoutineRunner _routines{_time};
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

}  // namespace Engine
