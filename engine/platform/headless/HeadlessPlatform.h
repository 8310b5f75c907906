#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Runtime.h"

namespace Engine {

// Runs the frame loop without a window, with time fully controlled by the caller: each frame
// advances real time by exactly what is asked, so tests and the headless runner are repeatable.
class HeadlessPlatform {
 public:
  static constexpr double DefaultFrameSeconds = 1.0 / 60.0;

  struct Options {
    std::unique_ptr<StorageBackend> storage;  // null: memory only
    std::string assetsDirectory;              // empty: $BRAKKOR_ASSETS_DIR, else "assets"
  };

  HeadlessPlatform();
  explicit HeadlessPlatform(Options options);

  Runtime& runtime() { return _runtime; }
  Context& context() { return _runtime.context(); }
  Scene& scene() { return _runtime.scene(); }

  // Runs frames, each `seconds` of real time after the previous one.
  void Step(int frames = 1, double seconds = DefaultFrameSeconds);
  // Steps until the condition holds (checked after each frame) or maxFrames ran; true if it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames, double seconds = DefaultFrameSeconds);
  // Real time passes without a frame (a stall, a suspended process); the next frame sees it.
  void AdvanceRealtime(double seconds);
  void SetTimeScale(float scale) { context().Clock().SetTimeScale(scale); }
  double Now() const { return _now; }

  void Pause(bool paused) { _runtime.Pause(paused); }
  void Focus(bool focused) { _runtime.Focus(focused); }
  void Quit() { _runtime.Quit(); }
  bool QuitRequested() const { return _runtime.QuitRequested(); }

 private:
  Runtime _runtime;
  double _now = 0.0;
};

}  // namespace Engine
