#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "tq/ZelTqFpsSampler.h"
#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// Performance tuning: picks a quality setting from 1 to 10 so that the game reaches its target frame
// rate. The setting comes from an earlier tuning stored on the device, from the backend, or from a
// quick measurement at start-up; snapshots and their results may refine it, and a final setting is
// stored and reported. The controller turns each applied setting into a screen resolution.
class ZelTqLiveTune {
 public:
  enum class LiveTuneSource { None = 0, Remote = 1, Runtime = 2 };

  static constexpr int SampleRate = 10;
  static constexpr const char* QualitySettingKey = "qualitySetting";
  static constexpr const char* LiveTuneEnabledKey = "LiveTuneEnabled";
  static constexpr const char* PerformanceReportRoutineName = "ZelTqLiveTune.PerformanceReport";

  // Waits for the facade's initialization, then loads the configuration (when tuning is enabled).
  ZelTqLiveTune();
  virtual ~ZelTqLiveTune() = default;
  ZelTqLiveTune(const ZelTqLiveTune&) = delete;
  ZelTqLiveTune& operator=(const ZelTqLiveTune&) = delete;

  bool IsTuningCompleted = false;

  // On when the device's stored switch (on when never stored) and the game settings' flag both are.
  bool IsLiveTuneEnabled();
  void SetIsLiveTuneEnabled(bool value);

  // The screen resolution when tuning started; 0 until then. Written by tuning alone, except in tests.
  int InitialWidth = 0;
  int InitialHeight = 0;

  // One 2-second measurement that lowers the setting when the device is far below its target.
  void QuickTune();
  // Measures the average frame rate for `duration` seconds at the current setting.
  void TakeSnapshot(int duration);
  // Decides from the last two snapshots: keep, go up, go down, or finish.
  void ApplyResult();
  void ReportPerformance(int qualitySetting, int initialFps, int finalFps);
  virtual void SetQualitySetting(int qualitySetting);

  int CurrentQualitySetting() const { return _currentQualitySetting; }
  int TargetFps() const { return _targetFps; }
  LiveTuneSource Source() const { return _source; }

  Engine::Event<int> QualitySettingsApplied;
  Engine::Event<int, int, LiveTuneSource> TuningCompleted;

  ZelkoLog::ZelLog Log{"ZelTqLiveTune", ZelkoLog::DebugLevels::Debug};

 private:
  void StartUp(const ZelkoUtils::JsonObject& parameters);
  void LoadConfiguration(const ZelkoUtils::JsonObject& parameters);
  void ApplyConfiguration(int qualitySetting);
  // Refuses with a log line when tuning is off, done, or a snapshot waits to be applied.
  bool PassesTuningGuard();
  void RecordSample(int qualitySetting, float fps);
  void ApplySetting(int qualitySetting);
  void SetFinalQualitySetting(int qualitySetting);
  Engine::Routine PerformanceReport(int qualitySetting, int initialFps, int finalFps);
  // The setting a frame rate calls for: round(fps × 9 / target + 1), from 1 to 10.
  int SettingFor(float fps) const;

  int32_t _isLiveTuneEnabled = -1;
  bool _isLiveTuneEnabledFromGameSettings = false;
  LiveTuneSource _source = LiveTuneSource::None;
  int32_t _receivedQualitySetting = 0;
  int32_t _targetFps = 60;
  std::vector<std::pair<int32_t, float>> _previousSamples;  // in the order recorded
  ZelTqFpsSampler _fpsSampler;
  int32_t _initialFps = -1;
  float _fpsOnPreviousSnapshot = -1.0f;
  float _fpsOnlastSnapshot = -1.0f;
  bool _waitingForApplyResult = false;
  bool _isConfigApplied = false;
  int32_t _previousQualitySetting = 10;
  int32_t _currentQualitySetting = 10;
  const int32_t _minInitialFpsLimit = 20;
};

}  // namespace ZelkoTQ
