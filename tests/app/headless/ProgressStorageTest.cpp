#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "engine/core/Context.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "engine/storage/StorageImage.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StatKeys.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::StatKeys;

// The profile's progress: what a reward or a payment must never be stored without.
struct Progress {
  int level = 0;
  bool firstLevelCompleted = false;
  int length = 0;
  int scale = 0;
  int income = 0;

  bool operator==(const Progress&) const = default;
  std::string Text() const {
    return "level " + std::to_string(level) + (firstLevelCompleted ? " finished-one" : "") + " upgrades " +
           std::to_string(length) + "/" + std::to_string(scale) + "/" + std::to_string(income);
  }
};

Progress InMemory() {
  return {PlayerData::PlayerLevel(), PlayerData::FirstLevelCompleted(), PlayerData::CurrentLengthLevel(),
          PlayerData::CurrentScaleLevel(), PlayerData::CurrentIncomeLevel()};
}

int StoredInt(const Engine::StorageImage::Values& values, std::string_view key) {
  auto found = values.find(key);
  const int* value = found == values.end() ? nullptr : std::get_if<int>(&found->second);
  return value ? *value : -1;
}

Progress Stored(const Engine::StorageImage::Values& values) {
  return {StoredInt(values, StatKeys::PlayerLevel), StoredInt(values, StatKeys::FirstLevelCompleted) == 1,
          StoredInt(values, StatKeys::CurrentLengthLevel), StoredInt(values, StatKeys::CurrentScaleLevel),
          StoredInt(values, StatKeys::CurrentIncomeLevel)};
}

// What a crash at the end of any frame leaves is the backend's image. Whenever that image holds the money
// the game has, it must hold the progress the game has too: a level's result stored after its reward, or
// an upgrade after its price, is a state the game never was in (a replayed level with its reward banked,
// coins spent on nothing).
TEST(ProgressStorageTest, AfterEveryFrameTheStoredMoneyNeverRunsAheadOfTheStoredProgress) {
  HeadlessArguments arguments;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 3;
  arguments.speed = true;
  HeadlessSession session(arguments);
  ASSERT_TRUE(session.Booted());
  auto* backend =
      dynamic_cast<Engine::MemoryStorageBackend*>(&session.platform().runtime().store().Backend());
  ASSERT_NE(backend, nullptr);

  int checked = 0;
  int progressChanges = 0;
  std::optional<Progress> last;
  std::string failure;
  std::string image;
  Engine::StorageImage::Values stored;
  const uint64_t hook = session.platform().context().AddHook(Engine::FramePhase::EndOfFrame, [&] {
    const Progress now = InMemory();
    if (last && !(*last == now)) ++progressChanges;
    last = now;
    if (!failure.empty() || !backend->Image()) return;
    // Decoded again only when a save changed it; the game's own state is compared every frame.
    if (*backend->Image() != image) {
      image = *backend->Image();
      std::string error;
      auto values = Engine::StorageImage::Decode(image, &error);
      if (!values) {
        failure = "the stored image does not read: " + error;
        return;
      }
      stored = std::move(*values);
    }
    auto money = stored.find(PlayerData::MoneyKey);
    const std::string* moneyText = money == stored.end() ? nullptr : std::get_if<std::string>(&money->second);
    if (!moneyText || *moneyText != PlayerData::Money().ToJsonText()) return;
    ++checked;
    if (!(Stored(stored) == now))
      failure = "stored " + Stored(stored).Text() + " with the money of " + now.Text();
  });
  const auto reports = session.PlayLevels(4);
  session.platform().context().RemoveHook(hook);

  EXPECT_EQ(failure, "");
  ASSERT_EQ(reports.size(), 4u);
  // Levels were won and upgrades bought, so the check met every kind of change.
  int bought = 0;
  for (const LevelReport& report : reports) bought += report.bought.empty() ? 0 : 1;
  EXPECT_GE(bought, 2);
  EXPECT_GE(PlayerData::PlayerLevel(), 4);
  EXPECT_GE(progressChanges, 6);
  EXPECT_GT(checked, 100);
}

// A stored income level of 357913942 made every kill pay more than an int holds. The game bounds each
// upgrade level by its upgrade's last level as it boots, before the upgrade panel is ever shown.
TEST(ProgressStorageTest, AStoredUpgradeLevelBeyondItsUpgradeComesDownToItsLastLevelAtBoot) {
  char pattern[] = "/tmp/brakkor-progress-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  {
    Engine::StorageImage::Values values{{std::string(StatKeys::CurrentIncomeLevel), 357913942},
                                        {std::string(StatKeys::CurrentLengthLevel), 2147483647},
                                        {std::string(StatKeys::CurrentScaleLevel), 3}};
    std::ofstream(folder + "/prefs.json") << Engine::StorageImage::Encode(values);
  }
  HeadlessArguments arguments;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 3;
  arguments.speed = true;
  arguments.dataDirectory = folder;
  {
    HeadlessSession session(arguments);
    ASSERT_TRUE(session.Booted());
    EXPECT_EQ(PlayerData::CurrentIncomeLevel(), 40);
    EXPECT_EQ(PlayerData::CurrentLengthLevel(), 20);
    EXPECT_EQ(PlayerData::CurrentScaleLevel(), 3);
    const LevelReport report = session.PlayLevel();
    EXPECT_GT(report.enemiesKilled, 0);
    EXPECT_EQ(report.coinsEarned, report.enemiesKilled * 6 * 40);
  }
  Engine::KeyValueStore stored(std::make_unique<Engine::FileStorageBackend>(folder));
  EXPECT_EQ(stored.GetInt(StatKeys::CurrentIncomeLevel), 40);
  EXPECT_EQ(stored.GetInt(StatKeys::CurrentLengthLevel), 20);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace App
