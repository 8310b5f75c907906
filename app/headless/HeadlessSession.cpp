#include "app/headless/HeadlessSession.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/autoplay/AutoPlayer.h"
#include "app/headless/LevelRecorder.h"
#include "app/scene/BackendSettings.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SdkCalls.h"
#include "engine/time/TimeState.h"
#include "game/controllers/InGameController.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StatKeys.h"
#include "leaderboard/LeaderboardTableElement.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::StatKeys;
using CpiTemplate::ZelkoFakeLeaderboard::UI::LeaderboardTableElement;

// Ten minutes of play at the frame length: no level of the game lasts that long.
constexpr double LevelTimeLimit = 600.0;

AutoPlayer::Kind KindOf(HeadlessArguments::Player player) {
  switch (player) {
    case HeadlessArguments::Player::Bot:
      return AutoPlayer::Kind::Bot;
    case HeadlessArguments::Player::Person:
      return AutoPlayer::Kind::Person;
    case HeadlessArguments::Player::Idle:
      break;
  }
  return AutoPlayer::Kind::Idle;
}

double WallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

HeadlessSession::HeadlessSession(const HeadlessArguments& arguments) : _arguments(arguments) {
  // Seeds the generator the platform's context starts from. A new context resets the static facades, so
  // an earlier session in this process (tests run several) leaves nothing behind.
  if (_arguments.seed) Engine::Random::InitState(static_cast<int>(*_arguments.seed));
  Engine::HeadlessPlatform::Options options;
  options.assetsDirectory = GameBoot::AssetsDirectory();
  if (!_arguments.dataDirectory.empty()) {
    options.storage = std::make_unique<Engine::FileStorageBackend>(_arguments.dataDirectory);
    // The device id beside the store: the next run is the same install to the backend.
    options.deviceDirectory = _arguments.dataDirectory;
    options.sdkCalls = std::make_unique<Engine::JsonLinesFile>(_arguments.dataDirectory + "/" +
                                                               std::string(Engine::SdkCalls::FileName));
  }
  if (_arguments.offline) options.reachability = Engine::NetworkReachability::NotReachable;
  // HTTPS to a service with a test certificate: trust its CA.
  if (const char* ca = std::getenv("BRAKKOR_CA_FILE"); ca != nullptr) options.http.caFile = ca;
  _platform = std::make_unique<Engine::HeadlessPlatform>(std::move(options));
  if (_arguments.level) Engine::Prefs::SetInt(std::string(StatKeys::PlayerLevel), *_arguments.level);
  if (const auto& upgrades = _arguments.upgrades) {
    Engine::Prefs::SetInt(std::string(StatKeys::CurrentLengthLevel), upgrades->length);
    Engine::Prefs::SetInt(std::string(StatKeys::CurrentScaleLevel), upgrades->scale);
    Engine::Prefs::SetInt(std::string(StatKeys::CurrentIncomeLevel), upgrades->income);
  }

  BackendSettings::Apply(_arguments.server);
  _boot.Boot(*_platform);
  _pacingStart = WallSeconds();
}

HeadlessSession::~HeadlessSession() {
  _platform->Quit();
  _platform.reset();
}

void HeadlessSession::StepFrame() {
  _platform->Step(1, _arguments.frameSeconds);
  ++_frames;
  if (_arguments.speed) return;
  const double due = _pacingStart + static_cast<double>(_frames) * _arguments.frameSeconds;
  const double wait = due - WallSeconds();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

long long HeadlessSession::FrameLimit() const {
  if (_arguments.framesGiven) return _arguments.frames;
  // Clamped before the conversion: a frame too short to count would overflow it.
  const double frames =
      LevelTimeLimit / std::max(_arguments.frameSeconds, HeadlessArguments::ShortestFrameSeconds);
  return static_cast<long long>(frames);
}

uint32_t HeadlessSession::PlayerSeed(int round) const {
  // Each level of a run gets its own draws; the first level of a run with seed N draws as a single
  // level with seed N does.
  return _arguments.seed.value_or(Engine::Random::kDefaultSeed) + static_cast<uint32_t>(round - 1) * 7919u;
}

void HeadlessSession::ReadProfile(LevelReport& report) const {
  report.money = static_cast<double>(PlayerData::Money());
  report.lengthLevel = PlayerData::CurrentLengthLevel();
  report.scaleLevel = PlayerData::CurrentScaleLevel();
  report.incomeLevel = PlayerData::CurrentIncomeLevel();
  report.leagueIndex = PlayerData::LeaderboardLeagueIndex();
  report.position = PlayerData::LeaderboardPosition();
  report.league.clear();
  const auto* table =
      panels().GameOver ? panels().GameOver->LeaderboardTableElement<LeaderboardTableElement>() : nullptr;
  if (table != nullptr && report.leagueIndex >= 0 &&
      static_cast<size_t>(report.leagueIndex) < table->LeagueData().size()) {
    report.league = table->LeagueData()[static_cast<size_t>(report.leagueIndex)].LeagueName;
  }
}

LevelReport HeadlessSession::PlayLevel() {
  LevelRecorder recorder;
  AutoPlayer player(KindOf(_arguments.player), panels(), 0, PlayerSeed(1));
  const long long limit = FrameLimit();
  const int level = PlayerData::PlayerLevel();
  for (long long frame = 0; frame < limit && !recorder.Completed(); ++frame) {
    player.Tick();
    StepFrame();
    recorder.Poll();
  }
  InGameController* inGame = InGameController::Instance();
  LevelReport report = recorder.Report(level, inGame ? inGame->GetLevelToLoad(level) : std::string());
  report.bought = player.Bought();
  ReadProfile(report);
  return report;
}

std::vector<LevelReport> HeadlessSession::PlayLevels(int count,
                                                     const std::function<void(const LevelReport&)>& each) {
  std::vector<LevelReport> reports;
  const AutoPlayer::Kind kind = KindOf(_arguments.player);
  const long long limit = FrameLimit();
  for (int round = 1; round <= count; ++round) {
    LevelRecorder recorder;
    AutoPlayer player(kind, panels(), 0, PlayerSeed(round));
    // The loop raises GameEnded when the player leaves the game-over panel, then moves on.
    bool ended = false;
    Engine::Connection endedConnection =
        InGameController::GameEnded.Subscribe([&ended](bool) { ended = true; });
    const int level = PlayerData::PlayerLevel();
    for (long long frame = 0; frame < limit && !ended; ++frame) {
      player.Tick();
      StepFrame();
      recorder.Poll();
    }
    InGameController* inGame = InGameController::Instance();
    LevelReport report = recorder.Report(level, inGame ? inGame->GetLevelToLoad(level) : std::string());
    // A level whose game-over panel is still up has not let the loop go on.
    if (!ended) report.result = LevelReport::Result::Unfinished;
    report.round = round;
    report.bought = player.Bought();
    if (player.Claims() > 0 && panels().GameOver) report.reward = panels().GameOver->ResultEarnedAmount();
    ReadProfile(report);
    reports.push_back(report);
    if (each) each(report);
    if (!ended) break;
  }
  return reports;
}

std::string HeadlessSession::RunClock() {
  for (int frame = 0; frame < _arguments.frames; ++frame) StepFrame();
  const Engine::TimeState& clock = _platform->context().Clock();
  char line[160];
  std::snprintf(line, sizeof line, "{\"frames\":%lld,\"fixedSteps\":%lld,\"gameTime\":%.6f}",
                static_cast<long long>(clock.FrameCount()), static_cast<long long>(clock.FixedStepCount()),
                clock.GameTime());
  return line;
}

}  // namespace App
