/*
 * Plays sounds and pulses through the static facades, then reads back what the headless platform
 * recorded for them. The facades act on the current platform: constructing one makes it current,
 * and so does stepping it. That is why the order of constructors, steps and calls decides where
 * each record lands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Haptics.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace Engine {
namespace {

// Goes to the platform that is current at the call, so construct that platform first and call this
// before making the next one.
void RegisterClip(const std::string& name) {
  Audio::Register(std::make_shared<const AudioClip>(name, 44100, std::vector<float>(441, 0.1f)));
}

TEST(HeadlessAudioTest, PlaysAndPulsesAreRecordedWithTheirFrameTimeAndVolume) {
  LogCapture log;
  HeadlessPlatform platform;
  RegisterClip("a");
  RegisterClip("b");
  platform.Step(3);
  Audio::Play("a", 0.5f);
  Haptics::Vibrate(30);
  AudioListener::SetVolume(0.0f);
  // Brings the frame count from 3 to 5, the frame expected for the second play.
  platform.Step(2);
  Audio::Play("b", 7.0f);  // gains are clamped to 1
  Audio::Play("missing");  // logged once, not recorded
  Audio::Play("missing");
  Haptics::Vibrate(0);       // nothing
  Haptics::Vibrate(100000);  // cut to the longest pulse
  Haptics::SetEnabled(false);
  Haptics::Vibrate(30);  // switched off
  Haptics::SetEnabled(true);

  const auto& plays = platform.audio().Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "a");
  EXPECT_EQ(plays[0].gain, 0.5f);
  // The listener volume was set to 0 only after this play, so a record must keep the volume of its
  // own moment.
  EXPECT_EQ(plays[0].volume, 1.0f);
  EXPECT_EQ(plays[0].frame, 3);
  EXPECT_EQ(plays[1].clip, "b");
  EXPECT_EQ(plays[1].gain, 1.0f);
  EXPECT_EQ(plays[1].volume, 0.0f);
  EXPECT_EQ(plays[1].frame, 5);
  EXPECT_GT(plays[1].gameTime, plays[0].gameTime);
  int missing = 0;
  // Each matching text adds 1, so two plays of the missing clip must leave a single log entry with
  // its quoted name.
  for (const std::string& text : log.Texts(LogType::Log))
    missing += text.find("\"missing\"") != std::string::npos;
  EXPECT_EQ(missing, 1);

  const auto& pulses = platform.haptics().Pulses();
  // Four calls leave two pulses: the zero length and the one made while switched off add no entry.
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0].milliseconds, 30);
  EXPECT_EQ(pulses[0].frame, 3);
  EXPECT_EQ(pulses[1].milliseconds, Haptics::MaxMilliseconds);
}

TEST(HeadlessAudioTest, EachPlatformHearsOnlyItsOwnGame) {
  LogCapture log;
  HeadlessPlatform first;
  RegisterClip("first");
  HeadlessPlatform second;
  RegisterClip("second");
  Audio::Play("first");  // not a clip of the second game
  Audio::Play("second");
  Haptics::Vibrate(10);
  // The step makes the first platform current again, so the next play and the 20 ms pulse belong
  // to it.
  first.Step();
  Audio::Play("first");
  Haptics::Vibrate(20);
  EXPECT_EQ(first.audio().ClipNames(), std::vector<std::string>{"first"});
  EXPECT_EQ(second.audio().ClipNames(), std::vector<std::string>{"second"});
  ASSERT_EQ(first.haptics().Pulses().size(), 1u);
  EXPECT_EQ(first.haptics().Pulses()[0].milliseconds, 20);
  ASSERT_EQ(second.haptics().Pulses().size(), 1u);
  EXPECT_EQ(second.haptics().Pulses()[0].milliseconds, 10);
}

}  // namespace
}  // namespace Engine
