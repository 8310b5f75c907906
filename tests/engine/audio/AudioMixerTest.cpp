/*
 * Tests the mixer by rendering blocks of samples and measuring them, with no audio device
 * involved. Clips of one constant level go in through Play, Mix renders them, and the tests read
 * single samples, the peak or the largest jump between neighbours. Voices advance only as frames
 * are mixed, so sample positions stand for time and consecutive Mix calls continue the same sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;

constexpr int Rate = 44100;

// A constant level makes every ramp visible: the mix of it is its level times the fades and the volume.
std::shared_ptr<const AudioClip> Level(float level, float seconds, int rate = Rate) {
  return std::make_shared<const AudioClip>("level", rate,
                                           std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

std::vector<float> Mix(AudioMixer& mixer, int frames) {
  // The buffer starts at 99, far above any mixed level, so a sample the mixer fails to write shows
  // up in Peak or LargestStep.
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// Pass the last sample of the previous block as before, so that a jump across the block boundary
// counts too. The default of 0 measures the first sample against silence.
float LargestStep(const std::vector<float>& samples, float before = 0.0f) {
  float largest = 0.0f;
  for (float sample : samples) {
    largest = std::max(largest, std::fabs(sample - before));
    before = sample;
  }
  return largest;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

TEST(AudioMixerTest, VoicesAddUpAndEndOnTheirOwn) {
  AudioMixer mixer;
  EXPECT_EQ(Peak(Mix(mixer, 256)), 0.0f);  // nothing playing: silence, every sample written
  mixer.Play(Level(0.2f, 0.1f));
  mixer.Play(Level(0.3f, 0.2f), 0.5f);
  EXPECT_EQ(mixer.VoiceCount(), 2);
  // Half a second, 22050 frames, outlasts both clips, so the voice count must be back at 0 without
  // a Stop.
  const std::vector<float> out = Mix(mixer, Rate / 2);
  // Sample 2205 is at 0.05 s, inside both clips: 0.2 plus 0.3 at half volume gives 0.35.
  EXPECT_NEAR(out[Rate / 20], 0.2f + 0.15f, 1e-4f);  // both, once faded in
  // Sample 6615 is at 0.15 s, past the first clip's 0.1 s but within the second's 0.2 s.
  EXPECT_NEAR(out[Rate * 3 / 20], 0.15f, 1e-4f);     // the first has ended
  EXPECT_EQ(out[Rate / 4], 0.0f);
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixerTest, NullAndEmptyClipsStartNoVoice) {
  AudioMixer mixer;
  // An id of 0 means that no voice was started.
  EXPECT_EQ(mixer.Play(nullptr), 0u);
  EXPECT_EQ(mixer.Play(std::make_shared<const AudioClip>("empty", Rate, std::vector<float>{})), 0u);
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixerTest, TheCapStealsTheOldestVoiceWithAFade) {
  AudioMixer mixer(AudioMixer::Options{.sampleRate = Rate, .maxVoices = 4});
  std::vector<uint32_t> ids;
  // Ten plays against a cap of four: ids 0 to 5 are displaced in order of age and 6 to 9 remain.
  for (int i = 0; i < 10; ++i) ids.push_back(mixer.Play(Level(0.05f, 1.0f)));
  const std::vector<float> out = Mix(mixer, Rate / 10);
  EXPECT_EQ(mixer.VoiceCount(), 4);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(mixer.IsPlaying(ids[static_cast<size_t>(i)])) << i;
  for (int i = 6; i < 10; ++i) EXPECT_TRUE(mixer.IsPlaying(ids[static_cast<size_t>(i)])) << i;
  EXPECT_NEAR(out.back(), 4 * 0.05f, 1e-4f);
  EXPECT_LT(LargestStep(out), 0.01f);

  // A steal in the middle of the sound fades the oldest out instead of cutting it.
  mixer.Play(Level(0.05f, 1.0f));
  // The oldest survivor, ids[6], makes room for the eleventh clip. Measuring from out.back()
  // includes the moment of the steal at the block boundary.
  const std::vector<float> after = Mix(mixer, Rate / 10);
  EXPECT_LT(LargestStep(after, out.back()), 0.01f);
  EXPECT_FALSE(mixer.IsPlaying(ids[6]));
  EXPECT_EQ(mixer.VoiceCount(), 4);
}

TEST(AudioMixerTest, VolumeZeroIsSilenceAndAChangeOfVolumeGlides) {
  AudioMixer mixer;
  mixer.Play(Level(0.8f, 1.0f));
  const std::vector<float> loud = Mix(mixer, Rate / 10);
  mixer.SetVolume(0.0f);
  const std::vector<float> ramp = Mix(mixer, Rate / 10);
  // From 0.8 down to 0 in steps below 0.01 takes more than 80 samples, so a volume applied at once
  // would fail here.
  EXPECT_LT(LargestStep(ramp, loud.back()), 0.01f);
  EXPECT_EQ(ramp.back(), 0.0f);
  mixer.Play(Level(1.0f, 1.0f));  // started while muted: still silent
  EXPECT_EQ(Peak(Mix(mixer, Rate / 10)), 0.0f);
  mixer.SetVolume(0.5f);
  const std::vector<float> back = Mix(mixer, Rate / 5);
  EXPECT_LT(LargestStep(back), 0.01f);
  // Both voices are still within their one second: 1.8 at half volume is 0.9, and the tolerance of
  // 0.05 leaves room for the limiter.
  EXPECT_NEAR(back.back(), (0.8f + 1.0f) * 0.5f - 0.0f, 0.05f);  // soft-limited a little above the knee
  mixer.SetVolume(std::nanf(""));
  // A NaN volume is refused and the last valid one stays.
  EXPECT_EQ(mixer.Volume(), 0.5f);
}

TEST(AudioMixerTest, StartsStopsAndClipEndsHaveNoStep) {
  // A clip that starts and ends at full level would click without the mixer's fades.
  const struct {
    const char* what;
    bool stop;
  } cases[] = {{"clip runs to its end", false}, {"voice stopped halfway", true}};
  for (const auto& c : cases) {
    AudioMixer mixer;
    const uint32_t id = mixer.Play(Level(0.9f, 0.05f));
    // This block covers 0.02 s of the 0.05 s clip. The next adds 0.05 s, so the joined samples
    // reach past the end of the clip in both cases.
    std::vector<float> out = Mix(mixer, Rate / 50);
    if (c.stop) mixer.Stop(id);
    const std::vector<float> rest = Mix(mixer, Rate / 20);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_LT(LargestStep(out), 0.01f) << c.what;
    EXPECT_EQ(out.back(), 0.0f) << c.what;
    EXPECT_FALSE(mixer.IsPlaying(id)) << c.what;
  }
}

TEST(AudioMixerTest, LoudPilesAreLimitedAndOtherRatesResampled) {
  AudioMixer mixer;
  for (int i = 0; i < 8; ++i) mixer.Play(Level(1.0f, 0.1f));
  // Eight full-level voices add up to 8, yet the peak must stay within 1 while still coming close
  // to it.
  const std::vector<float> loud = Mix(mixer, Rate / 20);
  EXPECT_LE(Peak(loud), 1.0f);
  EXPECT_GT(Peak(loud), 0.95f);

  AudioMixer resampling;
  resampling.Play(Level(0.5f, 0.1f, Rate / 2));  // 0.1 s at half the rate still lasts 0.1 s
  const std::vector<float> out = Mix(resampling, Rate / 5);
  // Sample 4009 lies just before the 0.1 s mark at 4410 and sample 4900 just after it, so a clip
  // played at the wrong speed fails one of the two checks.
  EXPECT_NEAR(out[Rate / 11], 0.5f, 1e-4f);
  EXPECT_EQ(out[Rate / 9], 0.0f);
}

}  // namespace
