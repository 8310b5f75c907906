/*
 * Times one step of play and gives it a JSON form. The seconds live in two places: the stopwatch
 * holds the stretch not yet booked, stepDuration what has been booked. SaveDuration moves the
 * first into the second, while DurationSoFar only adds them up, so a step can be reported while it
 * is still running.
 */
#include "tq/PlayerProgress.h"

#include <limits>

namespace ZelkoTQ {

namespace {

// Gives nullopt for a missing member, a non-integer or a value outside 0 to max; max must itself
// fit 32 bits for the cast to hold.
std::optional<int32_t> ReadCount(const nlohmann::json& json, const char* name, int64_t max) {
  const auto member = json.find(name);
  if (member == json.end() || !member->is_number_integer()) return std::nullopt;
  const int64_t value = member->get<int64_t>();
  if (value < 0 || value > max) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

PlayerProgress::PlayerProgress(std::string name) : stepName(std::move(name)) {
  _stopwatch.Start();
}

void PlayerProgress::Pause() {
  _stopwatch.Stop();
}

void PlayerProgress::Resume() {
  _stopwatch.Start();
}

void PlayerProgress::SaveDuration() {
  _stopwatch.Stop();
  stepDuration = ZelTqStopwatch::AddClamped(stepDuration, _stopwatch.ElapsedWholeSeconds());
  // Without the reset a second call would book the same stretch again: 10 booked and 5 elapsed
  // give 15, then 20.
  _stopwatch.Reset();
}

void PlayerProgress::Finalize(int32_t targetStatus) {
  stepCount = 1;
  status = targetStatus;
  SaveDuration();
}

int32_t PlayerProgress::DurationSoFar() const {
  return ZelTqStopwatch::AddClamped(stepDuration, _stopwatch.ElapsedWholeSeconds());
}

// The duration is a parameter so that a caller can write DurationSoFar() without changing the
// record.
nlohmann::ordered_json PlayerProgress::ToJson(int32_t duration) const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["stepName"] = stepName;
  json["stepCount"] = stepCount;
  json["stepDuration"] = duration;
  json["status"] = status;
  return json;
}

std::optional<PlayerProgress> PlayerProgress::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto name = json.find("stepName");
  if (name == json.end() || !name->is_string()) return std::nullopt;
  PlayerProgress progress;
  progress.stepName = name->get<std::string>();
  if (progress.stepName.empty() || progress.stepName.size() > 64) return std::nullopt;
  constexpr int64_t max = std::numeric_limits<int32_t>::max();
  const auto count = ReadCount(json, "stepCount", max);
  const auto duration = ReadCount(json, "stepDuration", max);
  const auto status = ReadCount(json, "status", 1);
  if (!count || !duration || !status) return std::nullopt;
  progress.stepCount = *count;
  progress.stepDuration = *duration;
  progress.status = *status;
  return progress;
}

}  // namespace ZelkoTQ
