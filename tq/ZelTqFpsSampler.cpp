/*
 * Collects frame-rate samples in a coroutine and reports their average through a callback.
 * TakeSample empties the shared list and starts the routine, which fills the list, drops outliers
 * and calls back once.
 */
#include "tq/ZelTqFpsSampler.h"

#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/routine/Wait.h"
#include "engine/text/NumberFormatter.h"
#include "engine/time/Time.h"

namespace ZelkoTQ {

ZelTqFpsSampler::ZelTqFpsSampler()
    : _snapshots(std::make_shared<std::vector<float>>()),
      _log(std::make_shared<ZelkoLog::ZelLog>("ZelTqFpsSampler", ZelkoLog::DebugLevels::Info)) {}

void ZelTqFpsSampler::TakeSample(int sampleCount, int sampleRate, CompleteAction onComplete) {
  _snapshots->clear();
  ZelkoCoroutine::CoroutineController::StartCoroutine(
      FpsSampler(sampleCount, sampleRate, std::move(onComplete)));
}

Engine::Routine ZelTqFpsSampler::FpsSampler(int targetSampleCount, int sampleRate,
                                            CompleteAction onComplete) {
  // The lambda captures nothing: its parameters are copied into the coroutine frame, whereas
  // captures would die with this temporary lambda at the first suspension.
  return [](std::shared_ptr<std::vector<float>> snapshots, std::shared_ptr<ZelkoLog::ZelLog> log,
            int targetSampleCount, int sampleRate, CompleteAction onComplete) -> Engine::Routine {
    // A rate of 4 waits 0.25 s between samples; zero or less waits no extra time.
    const float interval = sampleRate > 0 ? 1.0f / static_cast<float>(sampleRate) : 0.0f;
    while (static_cast<int>(snapshots->size()) < targetSampleCount) {
      co_yield Engine::Wait::Realtime(interval);
      // A frame that took no time (or a broken clock) says nothing about the rate.
      const float sample = 1.0f / Engine::Time::UnscaledDeltaTime();
      if (std::isfinite(sample) && sample > 0.0f) snapshots->push_back(sample);
    }
    // Samples 60, 60, 60 and 20 have mean 50 and deviation about 17.3, so 20 is dropped and the
    // average is 60.
    const std::vector<float> kept = SkipOutliers(*snapshots, 1.0, [](float fps) { return fps; });
    double sum = 0.0;
    for (float fps : kept) sum += fps;
    // A target of zero or less collects nothing and reports 0.
    const float average = kept.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(kept.size()));
    log->Debug("Average FPS: " + Engine::NumberFormatter::FormatSingle(average) + " of " +
               std::to_string(kept.size()) + " samples");
    if (onComplete) onComplete(average);
  }(_snapshots, _log, targetSampleCount, sampleRate, std::move(onComplete))
                                                                                     .Named(RoutineName);
}

}  // namespace ZelkoTQ
