/*
 * Builds a Runtime with HTTP, device facts and silent recorders around it, then drives it from
 * _now, the real time that Step and AdvanceRealtime move forward. The services are bound through
 * the context, so they must be unbound before the members are destroyed.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/device/Haptics.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/SystemInfoProvider.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/native/NativeServices.h"

namespace Engine {

namespace {
// Takes a mutable reference because the storage is moved out; the constructor still uses the other
// options afterwards.
Runtime::Options RuntimeOptions(HeadlessPlatform::Options& options) {
  Runtime::Options runtime;
  runtime.storage = std::move(options.storage);
  runtime.assetsDirectory = options.assetsDirectory;
  runtime.platform = RuntimePlatform::Headless;
  return runtime;
}
}  // namespace

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(Options options)
    : _runtime(RuntimeOptions(options)),
      _systemInfo(std::make_unique<NativeSystemInfo>(options.deviceDirectory)) {
  _systemInfo->SetReachability(options.reachability);
  _http = std::make_unique<CurlHttpClient>(std::move(options.http),
                                           [this] { return context().Clock().RealtimeSinceStartup(); });
  NativeServices::Attach(context(), *_http, *_systemInfo);
  _audio = std::make_unique<HeadlessAudio>(context().Clock());
  _haptics = std::make_unique<HeadlessHaptics>(context().Clock());
  HeadlessAudio* audio = _audio.get();
  HeadlessHaptics* haptics = _haptics.get();
  context().AddBinding(
      [audio, haptics] {
        if (Audio::Output() != audio) Audio::Bind(audio);
        Haptics::Bind(haptics);
      },
      [haptics] {
        // Another platform may have bound its own motor since, and that one must stay.
        if (Haptics::Bound() == haptics) Haptics::Bind(nullptr);
      });
}

// Quit runs first, while the services and recorders still exist. _runtime is the first member and
// so is destroyed last, after the objects that refer to its clock.
HeadlessPlatform::~HeadlessPlatform() {
  _runtime.Quit();
  NativeServices::Detach(_http.get(), _systemInfo.get());
  // The recorders go before the context: nothing torn down with it may reach them.
  if (Context::Current() == &context()) Audio::Bind(nullptr);
  if (Haptics::Bound() == _haptics.get()) Haptics::Bind(nullptr);
}

// A negative or non-finite step counts as 0, so _now never runs backwards. From 0, Step(3, 0.5)
// runs frames at 0.5, 1.0 and 1.5, fewer if a quit is requested.
void HeadlessPlatform::Step(int frames, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  for (int i = 0; i < frames && !_runtime.QuitRequested(); ++i) {
    _now += seconds;
    _runtime.RunFrame(_now);
  }
}

// A condition that already holds still costs one frame, unless a quit was requested: then it is
// only asked. With maxFrames 0 it is never asked.
bool HeadlessPlatform::StepUntil(const std::function<bool()>& done, int maxFrames, double seconds) {
  for (int i = 0; i < maxFrames; ++i) {
    if (_runtime.QuitRequested()) return done();
    Step(1, seconds);
    if (done()) return true;
  }
  return false;
}

// With _now at 2.0, advancing by 3.0 sets the clock to 5.0, and Step(1, 0.5) then runs its frame
// at 5.5.
void HeadlessPlatform::AdvanceRealtime(double seconds) {
  if (std::isfinite(seconds) && seconds > 0.0) _now += seconds;
  context().Clock().SetRealtimeNow(_now);
}

}  // namespace Engine
