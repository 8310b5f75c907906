/*
 * Drives a whole headless engine by hand and checks its clock, storage, tweens and shutdown. Time
 * moves only through Step and AdvanceRealtime, so the expected values can be worked out exactly
 * instead of waited for. The storage tests hand a backend to the platform through its options,
 * then look at what reached it after frames, a pause or a restart.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Objects.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using Engine::HeadlessPlatform;

namespace {

// A memory backend that the test can still read after handing it to the platform.
struct SharedMemory {
  // Not owned: the platform holds the backend, so this pointer is good only after Options() has
  // run and while that platform lives.
  Engine::MemoryStorageBackend* backend = nullptr;
  HeadlessPlatform::Options Options() {
    auto owned = std::make_unique<Engine::MemoryStorageBackend>();
    // Must be read before the move below, which leaves the unique_ptr null.
    backend = owned.get();
    HeadlessPlatform::Options options;
    options.storage = std::move(owned);
    return options;
  }
};

// Sets the pref in each frame while value is positive, so a test switches the changes on and off
// between steps.
struct Saver : Engine::Behaviour {
  int value = 0;
  void Update() override {
    if (value > 0) Engine::Prefs::SetInt("value", value);
  }
};

}  // namespace

TEST(HeadlessPlatformTest, StepsAdvanceExactlyTheAskedTime) {
  HeadlessPlatform platform;
  // 3 frames of 0.25 s give 0.75 s, a sum that binary floating point holds exactly.
  platform.Step(3, 0.25);
  EXPECT_EQ(Engine::Time::FrameCount(), 3);
  EXPECT_DOUBLE_EQ(Engine::Time::RealtimeSinceStartup(), 0.75);
  EXPECT_NEAR(Engine::Time::GameTime(), 0.75, 1e-6);
  platform.SetTimeScale(0.0f);
  platform.Step(2, 0.25);
  // At time scale 0 game time stands still while real time goes on: 0.75 + 2 x 0.25 = 1.25, and
  // the 2.0 s stall below makes it 3.25.
  EXPECT_NEAR(Engine::Time::GameTime(), 0.75, 1e-6);
  EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 0.25f);
  platform.AdvanceRealtime(2.0);
  EXPECT_DOUBLE_EQ(Engine::Time::RealtimeSinceStartup(), 3.25);
  platform.SetTimeScale(1.0f);
  // The 2.0 s stall joins this 0.1 s frame for an unscaled delta of 2.1 s, while the scaled delta
  // stops at a third of a second.
  platform.Step(1, 0.1);
  // The stall counts as one long frame, capped for game time.
  EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 2.1f);
  EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 1.0f / 3.0f);
}

TEST(HeadlessPlatformTest, StoreIsWrittenAtTheEndOfAFrameThatChangedIt) {
  SharedMemory memory;
  HeadlessPlatform platform(memory.Options());
  auto& saver = platform.scene().CreateGameObject("saver").AddComponent<Saver>();
  platform.Step(2);
  EXPECT_EQ(memory.backend->WriteCount(), 0);
  saver.value = 7;
  platform.Step();
  EXPECT_EQ(memory.backend->WriteCount(), 1);
  // No further changes are made from here, so the next five frames must not write again.
  saver.value = 0;
  platform.Step(5);
  EXPECT_EQ(memory.backend->WriteCount(), 1);
  Engine::Prefs::SetInt("between frames", 1);
  // The change above was made outside a frame and no step follows, so the pause itself has to
  // write it.
  platform.Pause(true);
  EXPECT_EQ(memory.backend->WriteCount(), 2);
}

TEST(HeadlessPlatformTest, ValuesSurviveARestartOnDisk) {
  // mkdtemp replaces the XXXXXX in place, so this has to be a writable array and not a pointer to
  // a literal.
  char pattern[] = "/tmp/brakkor-headless-XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  {
    HeadlessPlatform::Options options;
    options.storage = std::make_unique<Engine::FileStorageBackend>(dir.string());
    HeadlessPlatform platform(std::move(options));
    Engine::Prefs::SetString("name", "ölé \"quoted\"");
    Engine::Prefs::SetFloat("ratio", 0.1f);
    // Ends the first run; the closing brace then destroys the platform, so the second one can take
    // the values only from the files.
    platform.Quit();
  }
  {
    HeadlessPlatform::Options options;
    options.storage = std::make_unique<Engine::FileStorageBackend>(dir.string());
    HeadlessPlatform platform(std::move(options));
    EXPECT_EQ(Engine::Prefs::GetString("name"), "ölé \"quoted\"");
    // Compared without tolerance: the stored form must keep enough digits to give back the same
    // float.
    EXPECT_EQ(Engine::Prefs::GetFloat("ratio"), 0.1f);
  }
  std::filesystem::remove_all(dir);
}

TEST(HeadlessPlatformTest, TweensRunInTheFrameLoopAndRealTimeOnesIgnoreTheTimeScale) {
  HeadlessPlatform platform;
  float scaled = 0.0f;
  float real = 0.0f;
  auto& tweens = platform.runtime().tweens();
  tweens.Value<float>(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Engine::Ease::Linear);
  tweens.Value<float>(0.0f, 1.0f, 0.5f, [&](float v) { real = v; })
      .SetEase(Engine::Ease::Linear)
      .SetUpdate(true);
  platform.SetTimeScale(0.0f);
  // 30 frames of 0.02 s make 0.6 s, enough for the 0.5 s tween that follows real time, while the
  // scaled one has not moved at all.
  platform.Step(30, 0.02);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  platform.SetTimeScale(1.0f);
  platform.Step(30, 0.02);
  EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST(HeadlessPlatformTest, QuitStopsTheLoop) {
  HeadlessPlatform platform;
  Engine::Application::Quit();
  // The request came before the first frame, so none of the ten may run.
  platform.Step(10);
  EXPECT_EQ(Engine::Time::FrameCount(), 0);
  EXPECT_TRUE(platform.QuitRequested());
}

TEST(HeadlessPlatformTest, TweenOfADestroyedObjectDiesSilently) {
  HeadlessPlatform platform;
  Engine::GameObject& go = platform.scene().CreateGameObject("enemy");
  Engine::Transform& transform = go.transform();
  bool completed = false;
  Engine::Tweens::Move(transform, Engine::Vector3(0, 0, 10), 1.0f).OnComplete([&] { completed = true; });
  platform.Step(10);
  // Shows the tween is still under way, so its later end comes from the destruction and not from
  // reaching its target.
  EXPECT_TRUE(Engine::Tweens::IsTweening(&transform));
  Engine::Destroy(go);
  platform.Step(120);
  // The tween must be dropped without its completion callback, and the count below shows that it
  // does not linger in the list.
  EXPECT_FALSE(completed);
  EXPECT_EQ(platform.runtime().tweens().ActiveCount(), 0);
}
