/*
 * Runs the game without a screen and compares the sounds and vibration pulses the platform
 * recorded with what the level reports say happened. Small helpers build a session's arguments and
 * search the recorded plays by clip name. The clip test starts no session and measures the samples
 * themselves. The last test runs two sessions on one data folder, so the second starts from the
 * profile the first one wrote.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Haptics.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/HeadlessHaptics.h"
#include "game/profile/PlayerData.h"
#include "game/sound/GameSound.h"
#include "game/sound/GameSounds.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Sound::GameSound;
using CpiTemplate::Game::Scripts::Sound::GameSounds;
using Played = Engine::HeadlessAudio::Played;

// Fills the fields directly instead of parsing a command line, so playerGiven is set here beside
// the player. Callers add the level count or the data directory afterwards.
HeadlessArguments Playing(HeadlessArguments::Player player, uint32_t seed) {
  HeadlessArguments arguments;
  arguments.player = player;
  arguments.playerGiven = true;
  arguments.seed = seed;
  arguments.speed = true;
  return arguments;
}

long Count(const std::vector<Played>& plays, std::string_view name) {
  return std::count_if(plays.begin(), plays.end(), [&](const Played& p) { return p.clip == name; });
}

// Where the named sound is first played; plays.size() when never.
size_t First(const std::vector<Played>& plays, std::string_view name) {
  // A sound that never played gives an index past every real one, so in the "comes before" checks
  // below "never" sorts after anything that was heard.
  auto found = std::find_if(plays.begin(), plays.end(), [&](const Played& p) { return p.clip == name; });
  return static_cast<size_t>(found - plays.begin());
}

TEST(GameSoundTest, EverySoundIsMadeAtStartUpShortAndWithinRange) {
  const auto& clips = GameSounds::Clips();
  std::vector<std::string> names;
  for (const auto& clip : clips) {
    names.push_back(clip->Name());
    // The sum of squares divided by the sample count is the mean power, which a single loud sample
    // cannot lift far. A steady 0.1 gives 0.01 and passes; a steady 0.03 gives 0.0009 and counts
    // as near silent.
    float peak = 0.0f, energy = 0.0f;
    for (float sample : clip->Samples()) {
      peak = std::max(peak, std::abs(sample));
      energy += sample * sample;
    }
    EXPECT_LE(peak, 0.9f) << clip->Name();
    EXPECT_GT(energy / static_cast<float>(clip->Samples().size()), 1e-3f)
        << clip->Name() << " is near silent";
    EXPECT_GT(clip->Seconds(), 0.1f) << clip->Name();
    EXPECT_LT(clip->Seconds(), 1.6f) << clip->Name();
    // A jump from or to silence is heard as a click. The end is held fifty times tighter than the
    // start, 0.001 against 0.05.
    EXPECT_LT(std::abs(clip->Samples().front()), 0.05f) << clip->Name() << " starts with a step";
    EXPECT_LT(std::abs(clip->Samples().back()), 1e-3f) << clip->Name() << " ends with a step";
  }
  // Comparing whole vectors also fixes the order and the number of clips, so adding, dropping or
  // moving one in Clips() needs a change here too.
  EXPECT_EQ(names, (std::vector<std::string>{"punch", "hit", "fall", "coin", "upgrade", "win", "lose"}));
}

// Two levels by the bot through the game-over panel: the sounds come at the moments of play, in the
// order play has them, and every hit also vibrates.
TEST(GameSoundTest, TheBotsLevelsPlayTheirSoundsAtTheirMoments) {
  Engine::LogCapture log;
  HeadlessArguments arguments = Playing(HeadlessArguments::Player::Bot, 1);
  arguments.levels = 2;
  HeadlessSession session(arguments);
  ASSERT_TRUE(session.Booted());
  const std::vector<LevelReport> reports = session.PlayLevels(2);
  ASSERT_EQ(reports.size(), 2u);
  const std::vector<Played>& plays = session.platform().audio().Plays();
  ASSERT_FALSE(plays.empty());

  // Summed over both reports, because the recorded plays run through the whole session and are not
  // split by level.
  int hits = 0, kills = 0, wins = 0, losses = 0;
  bool bought = false;
  for (const LevelReport& report : reports) {
    hits += report.hits;
    kills += report.enemiesKilled;
    wins += report.result == LevelReport::Result::Won ? 1 : 0;
    losses += report.result == LevelReport::Result::Lost ? 1 : 0;
    bought = bought || !report.bought.empty();
  }
  // With no hit the equality below could hold as 0 == 0 and say nothing about the sound.
  ASSERT_GT(hits, 0);
  EXPECT_EQ(Count(plays, GameSound::Hit), hits);
  EXPECT_GE(Count(plays, GameSound::Punch), 1);
  // Only a lower bound: each kill must be matched by a coin, and further coins are accepted.
  EXPECT_GE(Count(plays, GameSound::Coin), kills);
  EXPECT_EQ(Count(plays, GameSound::Win), wins);
  EXPECT_EQ(Count(plays, GameSound::Lose), losses);
  // Compares two yes-or-no answers, so an upgrade sound without a purchase fails just as a
  // purchase without the sound does. The number of plays is not compared.
  EXPECT_EQ(Count(plays, GameSound::Upgrade) > 0, bought);

  // The first sound is the first punch; a hit, a fall or a kill's coin never comes before one.
  EXPECT_EQ(plays.front().clip, GameSound::Punch);
  // These are positions in the play list, not frames, so two sounds on the same frame still have
  // an order.
  EXPECT_LT(First(plays, GameSound::Punch), First(plays, GameSound::Hit));
  EXPECT_LT(First(plays, GameSound::Hit), First(plays, GameSound::Coin));
  if (Count(plays, GameSound::Fall) > 0) {
    EXPECT_LT(First(plays, GameSound::Hit), First(plays, GameSound::Fall));
  }
  // A level's outcome comes after its last hit, and an upgrade is bought only after a level's end.
  const size_t outcome = std::min(First(plays, GameSound::Win), First(plays, GameSound::Lose));
  ASSERT_LT(outcome, plays.size());
  EXPECT_LT(outcome, First(plays, GameSound::Upgrade));

  // Starts at 1 so that each play has one before it. Equal frames pass, since several sounds can
  // start on one frame.
  for (size_t i = 1; i < plays.size(); ++i) {
    EXPECT_GE(plays[i].frame, plays[i - 1].frame);
    EXPECT_GT(plays[i].gain, 0.0f);
    EXPECT_EQ(plays[i].volume, 1.0f);
  }

  // One short pulse on the frame of every hit.
  const auto& pulses = session.platform().haptics().Pulses();
  ASSERT_EQ(static_cast<int>(pulses.size()), hits);
  std::vector<int64_t> hitFrames;
  for (const Played& played : plays)
    if (played.clip == GameSound::Hit) hitFrames.push_back(played.frame);
  // Pulses and hit sounds are paired by index, the first pulse with the first hit sound and so on,
  // which relies on both lists having one entry per hit.
  for (size_t i = 0; i < pulses.size(); ++i) {
    EXPECT_EQ(pulses[i].milliseconds, GameSound::HitVibrationMilliseconds);
    EXPECT_EQ(pulses[i].frame, hitFrames[i]);
  }
}

TEST(GameSoundTest, APlayerWhoNeverTouchesHearsOnlyTheLoss) {
  Engine::LogCapture log;
  HeadlessSession session(Playing(HeadlessArguments::Player::Idle, 2));
  ASSERT_TRUE(session.Booted());
  const LevelReport report = session.PlayLevel();
  ASSERT_EQ(report.result, LevelReport::Result::Lost);
  // Compared with the whole list, so a punch, coin or win heard in this level fails the test as
  // surely as a missing loss.
  EXPECT_EQ(session.platform().audio().ClipNames(), std::vector<std::string>{"lose"});
  EXPECT_TRUE(session.platform().haptics().Pulses().empty());
}

// The switches live in the profile: turned off, the volume is 0 (sounds still asked for are silent) and
// hits do not vibrate, from the switch on and from the next start.
TEST(GameSoundTest, TheVolumeAndTheVibrationFollowTheProfilesSwitchesNowAndAtBoot) {
  Engine::LogCapture log;
  // mkdtemp writes the name it chose over the X's, so it needs a writable array; the string is
  // taken from it only after the call.
  char pattern[] = "/tmp/brakkor-sound-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  HeadlessArguments arguments = Playing(HeadlessArguments::Player::Bot, 1);
  // Both sessions below use these same arguments, and the folder is what carries the switches from
  // one to the other.
  arguments.dataDirectory = folder;
  {
    // The inner scope destroys this session before the next one starts on the same folder.
    HeadlessSession session(arguments);
    ASSERT_TRUE(session.Booted());
    EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
    // No frame is stepped between these calls and the checks after them, so the switches have to
    // act at once and not on the next update.
    PlayerData::SetSoundEnabled(false);
    PlayerData::SetVibration(false);
    EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(session.platform().audio().Volume(), 0.0f);
    EXPECT_FALSE(Engine::Haptics::Enabled());
    session.platform().Step(2);  // the profile is written at the end of a frame
  }
  {
    HeadlessSession session(arguments);
    ASSERT_TRUE(session.Booted());
    EXPECT_FALSE(PlayerData::SoundEnabled());
    EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
    const LevelReport report = session.PlayLevel();
    // Hits must have happened for the empty pulse list below to show that vibration is off.
    ASSERT_GT(report.hits, 0);
    const auto& plays = session.platform().audio().Plays();
    ASSERT_FALSE(plays.empty());
    // Turning the sound off does not stop the plays from being recorded; each is still listed,
    // with volume 0.
    for (const Played& played : plays) EXPECT_EQ(played.volume, 0.0f) << played.clip;
    EXPECT_TRUE(session.platform().haptics().Pulses().empty());
    PlayerData::SetSoundEnabled(true);
    PlayerData::SetVibration(true);
    EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(Engine::Haptics::Enabled());
  }
  // Removed only after both sessions are gone. The error_code overload reports a failure there
  // instead of throwing, so a failed cleanup does not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace App
