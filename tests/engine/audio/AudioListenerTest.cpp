/*
 * Checks the static listener volume: how it is clamped, that it belongs to the current context,
 * and how changes reach the audio output bound at the time. The static calls name no context, so
 * every test makes one current before it touches the volume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Context.h"

namespace {

using Engine::AudioListener;

struct VolumeLog : Engine::AudioOutput {
  std::vector<float> volumes;
  void Play(const std::shared_ptr<const Engine::AudioClip>&, float) override {}
  void SetVolume(float volume) override { volumes.push_back(volume); }
};

TEST(AudioListenerTest, VolumeIsClampedAndNaNRefused) {
  Engine::Context context;
  context.MakeCurrent();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  // The rows run in order on one context, so a refused NaN expects what the row before left
  // behind: 1 after 3.0 was clamped, 0 after minus infinity was.
  const struct {
    float set, expected;
  } cases[] = {{0.25f, 0.25f},
               {-1.0f, 0.0f},
               {3.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 1.0f},
               {-std::numeric_limits<float>::infinity(), 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    AudioListener::SetVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), c.expected) << "after setting " << c.set;
  }
}

TEST(AudioListenerTest, EachContextHasItsOwnVolumeAndANewGameStartsAtFull) {
  {
    Engine::Context first;
    first.MakeCurrent();
    AudioListener::SetVolume(0.0f);
    Engine::Context second;
    second.MakeCurrent();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.5f);
    first.MakeCurrent();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  }
  Engine::Context later;
  later.MakeCurrent();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST(AudioListenerTest, TheBoundOutputFollowsTheVolumeFromTheBindingOn) {
  Engine::Context context;
  context.MakeCurrent();
  AudioListener::SetVolume(0.4f);
  VolumeLog output;
  // Binding hands the output the current volume at once, which is the first 0.4 in the expected
  // list. The value set after unbinding, 0.3, must not appear there.
  Engine::Audio::Bind(&output);
  AudioListener::SetVolume(0.4f);  // unchanged: nothing to tell
  AudioListener::SetVolume(0.0f);
  AudioListener::SetVolume(2.0f);
  Engine::Audio::Bind(nullptr);
  AudioListener::SetVolume(0.3f);
  EXPECT_EQ(output.volumes, (std::vector<float>{0.4f, 0.0f, 1.0f}));
}

}  // namespace
