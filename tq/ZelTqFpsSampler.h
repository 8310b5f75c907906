#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// Measures the frame rate: samples 1 / (unscaled frame duration) at a fixed real-time rate and
// averages them without their outliers. Frames of zero or non-finite duration give no sample.
class ZelTqFpsSampler {
 public:
  using CompleteAction = std::function<void(float averageFps)>;
  static constexpr const char* RoutineName = "ZelTqFpsSampler.FpsSampler";

  ZelTqFpsSampler();

  // Clears the samples and starts the sampling routine under its default key; a second call while
  // one runs clears the shared list and its own routine is refused.
  void TakeSample(int sampleCount, int sampleRate, CompleteAction onComplete);

  // Population standard deviation of the selected values (0 for none).
  template <class T, class Selector>
  static double StandardDeviation(const std::vector<T>& values, Selector selector) {
    if (values.empty()) return 0.0;
    const double mean = Mean(values, selector);
    double sum = 0.0;
    for (const T& value : values) {
      const double deviation = static_cast<double>(selector(value)) - mean;
      sum += deviation * deviation;
    }
    return std::sqrt(sum / static_cast<double>(values.size()));
  }

  // The values whose selected value lies within k standard deviations of the mean, in order.
  template <class T, class Selector>
  static std::vector<T> SkipOutliers(const std::vector<T>& values, double k, Selector selector) {
    std::vector<T> kept;
    if (values.empty()) return kept;
    const double mean = Mean(values, selector);
    const double limit = k * StandardDeviation(values, selector);
    for (const T& value : values) {
      if (std::abs(static_cast<double>(selector(value)) - mean) <= limit) kept.push_back(value);
    }
    return kept;
  }

 private:
  template <class T, class Selector>
  static double Mean(const std::vector<T>& values, Selector selector) {
    double sum = 0.0;
    for (const T& value : values) sum += static_cast<double>(selector(value));
    return sum / static_cast<double>(values.size());
  }

  Engine::Routine FpsSampler(int targetSampleCount, int sampleRate, CompleteAction onComplete);

  // Shared with the running routine, which may outlive this sampler.
  std::shared_ptr<std::vector<float>> _snapshots;
  std::shared_ptr<ZelkoLog::ZelLog> _log;
};

}  // namespace ZelkoTQ
