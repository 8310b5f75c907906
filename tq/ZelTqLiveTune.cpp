/*
 * Finds the quality setting at which the device comes close to its target frame rate. After the
 * facade's initialization a stored setting ends the search at once, a server value is a starting
 * point, and without either a quick measurement is made. From then on TakeSnapshot and ApplyResult
 * alternate: one measures, the other compares the last two measurements and moves the setting or
 * finishes. Changes of setting go through SetQualitySetting, which also ends the search when it
 * would return to a setting already measured. Callbacks that arrive later first check that this
 * tuner is still the facade's.
 */
#include "tq/ZelTqLiveTune.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "coroutine/CoroutineController.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"
#include "engine/storage/Prefs.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "engine/text/Rounding.h"
#include "engine/ui/Screen.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqEndpoints.h"
#include "tq/ZelTqHelper.h"
#include "utils/InternetConnectionController.h"

namespace ZelkoTQ {
namespace {

using Controller = ZelkoCoroutine::CoroutineController;

std::string Text(float value) {
  return Engine::NumberFormatter::FormatSingle(value);
}

// Rounds half to even, then clamps into the range of settings.
int32_t RoundedSetting(double value) {
  return std::clamp(ZelTqHelper::ClampToInt32(Engine::Rounding::HalfToEven(value)), 1, 10);
}

// The tuner that is still the facade's, or null once it was replaced or reset.
ZelTqLiveTune* Live(const ZelTqLiveTune* expected) {
  // Only the addresses are compared and `expected` is not dereferenced, so a late callback can ask
  // this before it touches a tuner that may be gone.
  ZelTqLiveTune* current = ZelTq::LiveTune();
  return current == expected ? current : nullptr;
}

}  // namespace

ZelTqLiveTune::ZelTqLiveTune() {
  ZelTq::DoAfterInitialized([this](const ZelkoUtils::JsonObject& parameters, const ZelTqGameSettings&) {
    if (Live(this) != nullptr) StartUp(parameters);
  });
}

void ZelTqLiveTune::StartUp(const ZelkoUtils::JsonObject& parameters) {
  _isLiveTuneEnabledFromGameSettings = ZelTq::GameSettings.LiveTuneEnabled();
  if (!IsLiveTuneEnabled()) return;
  InitialWidth = Engine::Screen::Width();
  InitialHeight = Engine::Screen::Height();
  _source = LiveTuneSource::None;
  // The parameters are captured by value, because the reference need not outlive this call while
  // the lambda runs later.
  Controller::DoAfterFixedUpdate([this, parameters] {
    if (Live(this) != nullptr) LoadConfiguration(parameters);
  });
}

bool ZelTqLiveTune::IsLiveTuneEnabled() {
  // -1 means not read yet. The stored switch is read once and then kept in memory; a missing key
  // is remembered as 1, and a stored value other than 1 counts as off.
  if (_isLiveTuneEnabled == -1) {
    if (!Engine::Prefs::HasKey(LiveTuneEnabledKey)) {
      _isLiveTuneEnabled = 1;
      return _isLiveTuneEnabledFromGameSettings;
    }
    _isLiveTuneEnabled = Engine::Prefs::GetInt(LiveTuneEnabledKey, 1);
  }
  return _isLiveTuneEnabled == 1 && _isLiveTuneEnabledFromGameSettings;
}

void ZelTqLiveTune::SetIsLiveTuneEnabled(bool value) {
  _isLiveTuneEnabled = value ? 1 : 0;
  Engine::Prefs::SetInt(LiveTuneEnabledKey, _isLiveTuneEnabled);
}

void ZelTqLiveTune::LoadConfiguration(const ZelkoUtils::JsonObject& parameters) {
  const int stored = Engine::Prefs::GetInt(QualitySettingKey, -1);
  // A stored setting means an earlier run finished. Marking tuning completed makes
  // PassesTuningGuard refuse QuickTune and snapshots from here on, so the device keeps its result.
  if (stored >= 0) {
    IsTuningCompleted = true;
    _receivedQualitySetting = stored;
    Log.Debug("Local Config will be applied. QualitySetting: " + std::to_string(stored));
    ApplyConfiguration(stored);
    _isConfigApplied = true;
    return;
  }
  if (!ZelkoUtils::InternetConnectionController::HasConnection()) {
    QuickTune();
    return;
  }
  const ZelkoUtils::JsonValue* member = parameters.Find(QualitySettingKey);
  if (member == nullptr) {
    Log.Debug("Server did NOT return any QualitySetting");
  } else if (const std::optional<int32_t> value = Engine::NumberParser::ParseInt32(member->ToText());
             !value) {
    Log.Error("Server returned MALFORMED QualitySetting");
  } else {
    // Unlike a stored setting, a server value leaves IsTuningCompleted false: snapshots may still
    // refine it. _receivedQualitySetting is kept so that the end of tuning can tell whether the
    // server's value won.
    _source = LiveTuneSource::Remote;
    _receivedQualitySetting = *value;
    Log.Debug("Received QualitySetting from Server. QualitySetting: " + std::to_string(*value));
    ApplyConfiguration(*value);
    _isConfigApplied = true;
  }
  // Reached without a configuration when the server's value was absent or malformed.
  if (!_isConfigApplied) QuickTune();
}

void ZelTqLiveTune::ApplyConfiguration(int qualitySetting) {
  Log.Info("Config will be applied. QualitySetting: " + std::to_string(qualitySetting));
  SetQualitySetting(qualitySetting);
}

bool ZelTqLiveTune::PassesTuningGuard() {
  if (!IsLiveTuneEnabled()) {
    Log.Debug("LiveTune is DISABLED");
    return false;
  }
  if (IsTuningCompleted) {
    Log.Debug("Tuning is already completed");
    return false;
  }
  // A further snapshot would push the unapplied one into the previous slot, and ApplyResult would
  // then compare two measurements of the same setting.
  if (_waitingForApplyResult) {
    Log.Warning("There is unapplied results. Snapshot will NOT be taken");
    return false;
  }
  return true;
}

int ZelTqLiveTune::SettingFor(float fps) const {
  // With a target of 60, 20 fps gives 4, 30 fps gives 5.5 and so 6 (half to even), and 60 fps
  // gives 10.
  return RoundedSetting(static_cast<double>(fps * 9.0f / static_cast<float>(_targetFps) + 1.0f));
}

void ZelTqLiveTune::QuickTune() {
  if (!PassesTuningGuard()) return;
  Log.Debug("QuickTune is started. Taking sample");
  _fpsSampler.TakeSample(30, 15, [this](float average) {
    if (Live(this) == nullptr) return;
    // Recorded even when nothing changes, so that SetQualitySetting knows this setting has been
    // measured.
    RecordSample(_currentQualitySetting, average);
    // With a target of 60, more than 45 fps passes. At 40 fps the ratio is 0.67 and the setting
    // becomes 40 * 9 / 60 + 1 = 7.
    if (average / static_cast<float>(_targetFps) > 0.75f) {
      Log.Debug("Average FPS: " + Text(average) + ", No need to QuickTune!");
      return;
    }
    _initialFps = ZelTqHelper::ClampToInt32(average);
    const int setting = SettingFor(average);
    Log.Debug("QuickTune is finished. Average FPS: " + Text(average) +
              ", QualitySetting: " + std::to_string(setting));
    SetQualitySetting(setting);
  });
}

void ZelTqLiveTune::TakeSnapshot(int duration) {
  if (!PassesTuningGuard()) return;
  Log.Debug("Taking Snapshot");
  // Multiplied as double, so a huge duration is clamped instead of overflowing; 3 seconds give 30
  // samples.
  const int sampleCount = ZelTqHelper::ClampToInt32(static_cast<double>(duration) * SampleRate);
  _fpsSampler.TakeSample(sampleCount, SampleRate, [this](float average) {
    if (Live(this) == nullptr) return;
    Log.Debug("## Average FPS: " + Text(average));
    RecordSample(_currentQualitySetting, average);
    // denorm_min is the smallest positive float, so this holds for zero and below, such as the
    // initial -1: only before a first snapshot, and only if QuickTune has not set the initial
    // rate.
    if (_fpsOnlastSnapshot < std::numeric_limits<float>::denorm_min() && _initialFps == -1) {
      _initialFps = ZelTqHelper::ClampToInt32(average);
      Log.Debug("Initial FPS: " + std::to_string(_initialFps));
    }
    _waitingForApplyResult = true;
    // The old value has to move before it is overwritten. After the first snapshot the previous
    // one is still -1, which ApplyResult reads as "nothing to compare with".
    _fpsOnPreviousSnapshot = _fpsOnlastSnapshot;
    _fpsOnlastSnapshot = average;
  });
}

void ZelTqLiveTune::RecordSample(int qualitySetting, float fps) {
  // The first measurement of a setting stays; later ones for the same setting are not stored.
  for (const auto& [quality, sampled] : _previousSamples) {
    if (quality == qualitySetting) {
      Log.Warning("Sample is ALREADY recorded");
      return;
    }
  }
  _previousSamples.emplace_back(qualitySetting, fps);
}

void ZelTqLiveTune::ApplyResult() {
  if (IsTuningCompleted) {
    Log.Debug("Tuning is already completed");
    return;
  }
  if (!_waitingForApplyResult) {
    Log.Debug("No Snapshot to Apply");
    return;
  }
  const float last = _fpsOnlastSnapshot;
  const float prev = _fpsOnPreviousSnapshot;
  const int cur = _currentQualitySetting;
  const int before = _previousQualitySetting;
  if (_isConfigApplied && prev < 0.0f) {
    Log.Debug("Config applied but previous snapshot is NOT available. Wait for next capture.");
    // The flag must be cleared here as well, or PassesTuningGuard would refuse the next snapshot
    // this branch waits for.
    _waitingForApplyResult = false;
    return;
  }
  _waitingForApplyResult = false;
  // A slow device gets a target of 30 for good: at 20 fps or less, or at 40 or less once the
  // setting is down to 5. This comes before the ratios, so 38 fps at setting 4 counts as 38 / 30 =
  // 1.27 and not 0.63.
  if (last <= static_cast<float>(_minInitialFpsLimit) ||
      (cur <= 5 && last <= static_cast<float>(_minInitialFpsLimit * 2))) {
    _targetFps = 30;
  }
  const float ratio = last / static_cast<float>(_targetFps);
  const float increase = (last - prev) / static_cast<float>(_targetFps);
  Log.Debug("FpsToTarget: " + Text(ratio) + ",\nIncreaseInLastTry: " + Text(increase) +
            ",\nFpsOnPreviousSnapshot: " + Text(prev) + ",\nCurrentQualitySetting: " + std::to_string(cur));
  const double ratioWide = static_cast<double>(ratio);
  const double increaseWide = static_cast<double>(increase);
  // Halfway between the last two settings, moved one step when rounding lands on the current one:
  // 7 and 8 give 7.5, rounded to 8, so from 8 a step of -1 tries 7.
  const auto midway = [&](int step) {
    int setting = ZelTqHelper::ClampToInt32(Engine::Rounding::HalfToEven((before + cur) * 0.5));
    if (setting == cur) setting = cur + step;
    return setting;
  };
  if (ratio > 0.9f) {
    // A big jump suggests the setting went lower than needed. With 35 fps at 10 and 58 at 6, the
    // gain is 23 / 60 = 0.38 and setting 8 is tried. The test on prev keeps the initial -1 from
    // counting as a jump.
    if (ratioWide > 0.95 && increaseWide > 0.3 && prev >= 0.0f) {
      Log.Debug("Target FPS is reached. But There was too big difference try higher value");
      SetQualitySetting(midway(+1));
      return;
    }
    Log.Debug("Target FPS is reached");
    SetFinalQualitySetting(cur);
  } else if (std::abs(increaseWide) < 0.05) {
    Log.Debug("Nothing changed on last try, stay! targetFrameRate:" + Text(last));
    SetFinalQualitySetting(cur);
  } else if (increaseWide < -0.2) {
    Log.Debug("Gone too bad, try lower value");
    SetQualitySetting(midway(-1));
  } else if (increaseWide < -0.05) {
    Log.Debug("Gone a little bad, go back and stay");
    SetQualitySetting(before);
    // Going back to a measured setting may have finished already; one final report is enough.
    if (!IsTuningCompleted) SetFinalQualitySetting(_currentQualitySetting);
  } else {
    Log.Debug("Got better");
    int setting = SettingFor(last);
    // Still below the target, so the setting has to fall by at least one: 40 fps at setting 6
    // computes 7 and becomes 5.
    if (setting >= cur) setting = cur - 1;
    SetQualitySetting(setting);
  }
}

void ZelTqLiveTune::SetQualitySetting(int qualitySetting) {
  int setting = std::clamp(qualitySetting, 1, 10);
  // Nothing moves, but the setting is applied again because _targetFps may have dropped since.
  if (setting == _currentQualitySetting) {
    ApplySetting(_currentQualitySetting);
    return;
  }
  bool finish = false;
  const bool measured = std::any_of(_previousSamples.begin(), _previousSamples.end(),
                                    [setting](const auto& sample) { return sample.first == setting; });
  if (measured) {
    Log.Debug("We are in a loop, choose best sample and continue");
    std::pair<int32_t, float> best{0, 0.0f};
    for (const auto& sample : _previousSamples) {
      // The strict comparison keeps the earliest sample on a tie. With 35 fps at 10 and 58 at 6, a
      // request for 10 settles on 6.
      if (sample.second > best.second) best = sample;
    }
    Log.Debug("## BEST SAMPLE: QualitySetting: " + std::to_string(best.first) +
              ", FPS: " + Text(best.second));
    setting = best.first;
    // The final log, frame rate and report use this field, so it must belong to the chosen
    // setting.
    _fpsOnlastSnapshot = best.second;
    finish = true;
  }
  Log.Debug("Set QualitySetting: " + std::to_string(setting));
  _previousQualitySetting = _currentQualitySetting;
  _currentQualitySetting = setting;
  ApplySetting(setting);
  // Must follow ApplySetting, which sets the target frame rate; the final call replaces it with
  // the measured one.
  if (finish) SetFinalQualitySetting(setting);
}

void ZelTqLiveTune::ApplySetting(int qualitySetting) {
  Engine::Application::SetTargetFrameRate(_targetFps);
  Engine::Application::SetVSyncCount(0);
  QualitySettingsApplied.Raise(qualitySetting);
}

void ZelTqLiveTune::SetFinalQualitySetting(int qualitySetting) {
  IsTuningCompleted = true;
  Log.Info("Best value for Quality Setting is: " + std::to_string(qualitySetting) +
           ", best FPS available: " + Text(_fpsOnlastSnapshot));
  // This is the value LoadConfiguration finds at the next start, which then skips tuning.
  Engine::Prefs::SetInt(QualitySettingKey, qualitySetting);
  const int finalFps = ZelTqHelper::ClampToInt32(_fpsOnlastSnapshot);
  Engine::Application::SetTargetFrameRate(finalFps);
  // With nothing received the field is 0, which no setting from 1 to 10 equals, so the source
  // becomes Runtime.
  if (qualitySetting != _receivedQualitySetting) _source = LiveTuneSource::Runtime;
  ReportPerformance(qualitySetting, _initialFps, finalFps);
  TuningCompleted.Raise(qualitySetting, finalFps, _source);
}

void ZelTqLiveTune::ReportPerformance(int qualitySetting, int initialFps, int finalFps) {
  Controller::StartCoroutine(PerformanceReport(qualitySetting, initialFps, finalFps));
}

Engine::Routine ZelTqLiveTune::PerformanceReport(int qualitySetting, int initialFps, int finalFps) {
  // The lambda takes its values as parameters because those are copied into the coroutine's frame,
  // while captures would die with the temporary lambda.
  return [](ZelTqLiveTune* self, int qualitySetting, int initialFps,
            int finalFps) -> Engine::Routine {
    if (!ZelTq::IsInitialized() || ZelTq::Config() == nullptr) {
      self->Log.Error("ZelTq is NOT Initialized yet!");
      co_return;
    }
    const ZelTqConfig& config = *ZelTq::Config();
    self->Log.Debug("PerformanceReport:\nplayerId:" + std::to_string(ZelTq::PlayerId) + "\ngameId: " +
                    std::to_string(config.GameId()) + "\nqualitySetting: " + std::to_string(qualitySetting) +
                    "\ninitialFps: " + std::to_string(initialFps) +
                    "\nfinalFps: " + std::to_string(finalFps));
    Engine::HttpForm form = ZelTq::CreateRequest();
    form.AddField("deviceModel", config.DeviceModel());
    form.AddField("deviceOs", config.DeviceOs());
    form.AddField("qualitySetting", std::to_string(qualitySetting));
    form.AddField("initialFps", std::to_string(initialFps));
    form.AddField("finalFps", std::to_string(finalFps));
    // No time-out of its own: the client's default bounds it.
    Engine::HttpRequest request =
        Engine::Http::PostForm(ZelTqEndpoints::Url(ZelTqEndpoints::Performance), form, 0.0);
    co_yield request;
    // The tuner may have been replaced during the request, so this check comes before any further
    // use of self. A failed report is logged and not sent again.
    if (Live(self) == nullptr) co_return;
    const Engine::HttpResponse& response = request.Response();
    if (response.status != 200) {
      self->Log.Error("Performance report REJECTED! responseCode: " + std::to_string(response.status) +
                      " errorCode: " + ZelTqHelper::Clip(response.body));
      co_return;
    }
    std::optional<ZelkoUtils::JsonObject> result;
    if (ZelTqHelper::GetServerResult(response.body, result)) self->Log.Info("Performance report is sent!");
  }(this, qualitySetting, initialFps, finalFps)
                                 .Named(PerformanceReportRoutineName);
}

}  // namespace ZelkoTQ
