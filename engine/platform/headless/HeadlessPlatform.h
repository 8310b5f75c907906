#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/device/NetworkReachability.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/HeadlessHaptics.h"
#include "engine/platform/native/CurlHttpClient.h"
#include "engine/platform/native/NativeSystemInfo.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

// Runs the frame loop without a window, with time fully controlled by the caller: each frame
// advances real time by exactly what is asked, so tests and the headless runner are repeatable.
// HTTP goes through libcurl, polled at the start of each frame; the network counts as reachable
// unless the options say otherwise, whatever the machine's interfaces. Sound and vibration are silent
// and recorded (audio(), haptics()).
class HeadlessPlatform {
 public:
  static constexpr double DefaultFrameSeconds = 1.0 / 60.0;

  struct Options {
    std::unique_ptr<StorageBackend> storage;  // null: memory only
    std::string assetsDirectory;              // empty: $BRAKKOR_ASSETS_DIR, else "assets"
    // Where the device id is kept; empty: a new id for each platform.
    std::string deviceDirectory;
    // nullopt: ask the machine's interfaces.
    std::optional<NetworkReachability> reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Frames may run faster than the wall clock, so requests in flight hold the frames back by default.
    CurlHttpClient::Options http = {.caFile = {}, .pacing = CurlHttpClient::Pacing::FollowWallClock};
  };

  HeadlessPlatform();
  explicit HeadlessPlatform(Options options);
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Runtime& runtime() { return _runtime; }
  Context& context() { return _runtime.context(); }
  Scene& scene() { return _runtime.scene(); }
  CurlHttpClient& http() { return *_http; }
  NativeSystemInfo& systemInfo() { return *_systemInfo; }
  HeadlessAudio& audio() { return *_audio; }
  HeadlessHaptics& haptics() { return *_haptics; }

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
  std::unique_ptr<NativeSystemInfo> _systemInfo;
  std::unique_ptr<CurlHttpClient> _http;
  std::unique_ptr<HeadlessAudio> _audio;
  std::unique_ptr<HeadlessHaptics> _haptics;
  double _now = 0.0;
};

}  // namespace Engine
