#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "game/profile/PlayerData.h"
#include "game/stats/PlayerStats.h"
#include "leaderboard/LeaderboardContent.h"
#include "leaderboard/LeaderboardTableElement.h"
#include "leaderboard/LeaderboardTableTemplate.h"
#include "leaderboard/RandomRange.h"

namespace LeaderboardTest {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::ZelkoFakeLeaderboard::RandomRange;
using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardCompetitorsFrame;
using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardContent;
using CpiTemplate::ZelkoFakeLeaderboard::Scripts::LeaderboardTableTemplate;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardCompetitorElement;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardTableElement;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeagueData;
using CountryFlagsContainer = ::Game::Scripts::Models::Leaderboards::CountryFlagsContainer;

// Draws handed out in order; once they run out, the low end of whatever range is asked. Every range asked
// for is recorded as [min, max).
class ScriptedDraws {
 public:
  void Push(std::initializer_list<int> values) { _values.insert(_values.end(), values); }
  RandomRange Source() {
    return [this](int min, int maxExclusive) {
      asked.emplace_back(min, maxExclusive);
      if (_values.empty()) return min;
      int value = _values.front();
      _values.pop_front();
      return value;
    };
  }
  std::vector<std::pair<int, int>> asked;

 private:
  std::deque<int> _values;
};

// A flag set with a few codes and the player's "row"; competitors drawn with the low end get "de".
inline std::shared_ptr<CountryFlagsContainer> TestFlags() {
  auto flags = std::make_shared<CountryFlagsContainer>();
  flags->SetDefaultFlag("Flags/unknown");
  flags->Flags().Set("de", "Flags/de");
  flags->Flags().Set("jp", "Flags/jp");
  flags->Flags().Set("row", "Flags/row");
  return flags;
}

// One run of the game over persistent memory storage, with the profile booted on the stat store, and the
// league table built from the given leagues. Places gained come from `draws`; names and flags always from
// the first entry of their pools. Restart() ends the run as a crash would (only what the store has saved
// survives) and boots a new one.
class TableFixture : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.01;

  TableFixture() { Start(std::nullopt); }
  ~TableFixture() override { Stop(); }

  LeaderboardTableElement& Build(std::vector<LeagueData> leagues) {
    table = &LeaderboardTableTemplate::Build(platform->scene(), nullptr,
                                             LeaderboardContent(std::move(leagues), TestFlags()));
    table->SetRandom(draws.Source());
    frame = table->CompetitorsFrame();
    frame->Database()->SetRandom([](int min, int) { return min; });
    frame->Database()->CountryFlags()->SetRandom([](int min, int) { return min; });
    return *table;
  }

  void SetProfile(int leagueIndex, int position) {
    PlayerData::SetLeaderboardLeagueIndex(leagueIndex);
    PlayerData::SetLeaderboardPosition(position);
  }
  std::pair<int, int> Profile() const {
    return {PlayerData::LeaderboardLeagueIndex(), PlayerData::LeaderboardPosition()};
  }

  // PlayUpdateAnimation, then frames until its callback ran (false if it never did within the limit).
  bool Animate(double maxSeconds = 10.0) {
    bool done = false;
    table->PlayUpdateAnimation([&done] { done = true; });
    if (done) return true;
    return platform->StepUntil([&done] { return done; }, static_cast<int>(maxSeconds / Frame), Frame);
  }
  void Run(double seconds) { platform->Step(static_cast<int>(seconds / Frame + 0.5), Frame); }

  // The rows from the top of the table down, as "#rank name".
  // Top to bottom: "#rank", with " YOU" on the player's row; "-" for a row that stands for nobody.
  std::vector<std::string> Rows() const;
  // The competitors' names, top to bottom.
  std::vector<std::string> CompetitorNames() const;
  // The rows' anchored Y, top to bottom.
  std::vector<float> RowHeights() const;

  void Restart() {
    std::optional<std::string> image = backend->Image();
    Stop();
    Start(std::move(image));
  }

  Engine::LogCapture log;
  std::unique_ptr<Engine::HeadlessPlatform> platform;
  Engine::MemoryStorageBackend* backend = nullptr;  // owned by the platform's store
  ScriptedDraws draws;
  LeaderboardTableElement* table = nullptr;
  LeaderboardCompetitorsFrame* frame = nullptr;

 private:
  void Start(std::optional<std::string> image) {
    auto storage = std::make_unique<Engine::MemoryStorageBackend>();
    storage->SetImage(std::move(image));
    backend = storage.get();
    Engine::HeadlessPlatform::Options options;
    options.storage = std::move(storage);
    options.assetsDirectory = BRAKKOR_ASSETS_DIR;
    platform = std::make_unique<Engine::HeadlessPlatform>(std::move(options));
    MorStats::PlayerStats::Initialize(PlayerData::Stats());
  }
  void Stop() {
    using ZelkoCoroutine::CoroutineController;
    if (CoroutineController::Coroutines().contains(MorStats::PlayerStats::SaveRoutineName))
      CoroutineController::StopCoroutine(MorStats::PlayerStats::SaveRoutineName);
    table = nullptr;
    frame = nullptr;
    platform.reset();
    backend = nullptr;
  }
};

}  // namespace LeaderboardTest
