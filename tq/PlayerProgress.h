#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tq/ZelTqStopwatch.h"

namespace ZelkoTQ {

// One measured span of play: "GameStart", or a level step "L" + the level in at least three digits.
// Finished occurrences of one name and outcome are merged into one record (count and duration summed).
class PlayerProgress {
 public:
  PlayerProgress() = default;
  // Sets the name and starts the timer.
  explicit PlayerProgress(std::string stepName);

  std::string stepName;
  int32_t stepCount = 0;
  int32_t stepDuration = 0;
  int32_t status = 0;

  // stepName followed by the status ("L0011" for level 1 won).
  std::string Key() const { return stepName + std::to_string(status); }

  void Pause();
  // Continues from the elapsed time.
  void Resume();
  // Moves the timer's whole seconds into stepDuration and leaves the timer at zero, stopped.
  void SaveDuration();
  void Finalize(int32_t targetStatus);
  // stepDuration with the running stretch added, without touching the timer.
  int32_t DurationSoFar() const;

  // {"stepName", "stepCount", "stepDuration", "status"} in that order.
  nlohmann::ordered_json ToJson(int32_t duration) const;
  nlohmann::ordered_json ToJson() const { return ToJson(stepDuration); }
  // A record read from stored or sent JSON: a non-empty name of at most 64 bytes, a count, a duration
  // and a status (0 or 1) that are non-negative 32-bit integers; nullopt for anything else. The timer
  // is stopped.
  static std::optional<PlayerProgress> FromJson(const nlohmann::json& json);

 private:
  ZelTqStopwatch _stopwatch;
};

}  // namespace ZelkoTQ
