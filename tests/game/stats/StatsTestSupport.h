#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "engine/storage/StorageImage.h"
#include "game/stats/PlayerStats.h"
#include "utils/ZelLog.h"

namespace StatsTest {

// One run of the game over a persistent storage image, with every log line of the store captured. Restart()
// ends the run (the engine's final save) and starts a new one over the image the old run left behind.
class StorageFixture : public ::testing::Test {
 protected:
  StorageFixture() {
    ZelkoLog::ZelLog::IsDebugModeOn = true;
    Start(std::nullopt);
  }
  ~StorageFixture() override {
    Stop();
    MorStats::PlayerStats::Log().DebugLevel = ZelkoLog::DebugLevels::Info;
    ZelkoLog::ZelLog::IsDebugModeOn = false;
  }

  void Restart() {
    platform->Quit();
    std::optional<std::string> image = backend->Image();
    Stop();
    Start(std::move(image));
  }

  // The backend's image, decoded: what a later run will find.
  Engine::StorageImage::Values Persisted() const {
    if (!backend->Image()) return {};
    std::string error;
    auto values = Engine::StorageImage::Decode(*backend->Image(), &error);
    EXPECT_TRUE(values) << error;
    return values ? *values : Engine::StorageImage::Values{};
  }
  std::optional<Engine::StorageImage::Value> PersistedValue(const std::string& key) const {
    auto values = Persisted();
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }

  void Frame(double seconds = 0.1) { platform->Step(1, seconds); }
  // Frames of `step` seconds of real time until `seconds` have passed.
  void Run(double seconds, double step = 0.5) {
    for (double t = 0.0; t < seconds - 1e-9; t += step) platform->Step(1, step);
  }
  Engine::KeyValueStore& store() { return platform->runtime().store(); }

  Engine::LogCapture log;
  std::unique_ptr<Engine::HeadlessPlatform> platform;
  Engine::MemoryStorageBackend* backend = nullptr;  // owned by the platform's store

 private:
  void Start(std::optional<std::string> image) {
    auto storage = std::make_unique<Engine::MemoryStorageBackend>();
    storage->SetImage(std::move(image));
    backend = storage.get();
    Engine::HeadlessPlatform::Options options;
    options.storage = std::move(storage);
    platform = std::make_unique<Engine::HeadlessPlatform>(std::move(options));
  }
  // The save loop belongs to this run; stopping it keeps the next run's start clean.
  void Stop() {
    using ZelkoCoroutine::CoroutineController;
    if (CoroutineController::Coroutines().contains(MorStats::PlayerStats::SaveRoutineName))
      CoroutineController::StopCoroutine(MorStats::PlayerStats::SaveRoutineName);
    platform.reset();
    backend = nullptr;
  }
};

}  // namespace StatsTest
