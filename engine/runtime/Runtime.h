#pragma once

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Context.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/RecordSink.h"
#include "engine/storage/StorageBackend.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

// The engine put together, whatever the platform: a context with its frame loop, physics (stepped in
// the FixedStep phase), the tween
// manager (run in the Tweens phase), the key/value store (flushed at the end of any frame that
// changed it, and on pause and quit), the resources and where the SDK stand-ins record their calls. Creating
// it makes its context current, binding the static facades (Time, Tweens, Prefs, Resources, SceneManager,
// ...); its context's MakeCurrent binds them again when several runtimes live at once. Destroying it sends
// the quit notification if the platform has not, saves, and unbinds them.
class Runtime {
 public:
  struct Options {
    std::unique_ptr<StorageBackend> storage;  // null: memory only
    std::string assetsDirectory;              // empty: $BRAKKOR_ASSETS_DIR, else "assets"
    RuntimePlatform platform = RuntimePlatform::Headless;
    // Where the outside SDKs' stand-ins record their calls (SdkCalls); null: the newest lines in memory.
    std::unique_ptr<RecordSink> sdkCalls;
  };

  explicit Runtime(Options options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Context& context() { return _context; }
  Scene& scene() { return _context.scene(); }
  TweenManager& tweens() { return _tweens; }
  KeyValueStore& store() { return _store; }
  ResourceStore& resources() { return _resources; }
  RecordSink& sdkCalls() { return *_sdkCalls; }

  void RunFrame(double realtimeSinceStartup) { _context.RunFrame(realtimeSinceStartup); }
  void Pause(bool paused);
  void Focus(bool focused);
  // OnApplicationQuit, the quit event, teardown of the scene, then a final save.
  void Quit();
  bool QuitRequested() const { return _context.QuitRequested(); }

 private:
  Context _context;
  TweenManager _tweens;
  KeyValueStore _store;
  ResourceStore _resources;
  std::unique_ptr<RecordSink> _sdkCalls;
  bool _quit = false;
};

}  // namespace Engine
