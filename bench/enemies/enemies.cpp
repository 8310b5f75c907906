// Frame cost against the number of enemies. For each N it boots the game headless on a level of its own
// (circle platform, no waves of its own, a player who cannot lose), taps to start as the idle player
// does, spawns N enemies from the level's enemy template and plays CrowdFrames frames with the headless
// runner's loop (player, frame, recorder). The enemies stand on the spawn path and, past the 32 the path
// holds, on copies of it pushed outwards one spawn spacing at a time, each copy filled at that spacing:
// the crowd's density stays that of a full spawn path whatever N is. The window covers the climb and
// the walk inwards until the first ring is well into the platform, before anyone reaches the player.
// Prints, per N, "enemies N frame_us X per_enemy_us Y" (the median over the runs; per enemy is the
// frame divided by N). Then it plays an authored level with the bot and prints its mean frame as
// "level L enemies E frame_us X". Frames run as fast as they can; game time is the same as at 60 fps.
//
//   enemies [--runs R] [--n N]... [--level L]     (--n 0 skips the crowds, --level 0 the level)
//
// Under callgrind, count only the measured frames: --toggle-collect='*PlayCrowd*' or '*MeasureLevel*'.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "app/headless/LevelRecorder.h"
#include "app/scene/LevelTemplates.h"
#include "app/scene/MainScene.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/time/TimeState.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/input/InputController.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StatKeys.h"
#include "game/ui/EconomyProfile.h"
#include "tq/ZelTqControllerBase.h"

namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Models::LevelData;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::LevelTemplate;
using CpiTemplate::Game::Scripts::Models::PlatformType;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::StatKeys;
using CpiTemplate::Game::Scripts::Models::WavePattern;
using Engine::Vector3;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int CrowdFrames = 300;
constexpr int BootFrameLimit = 3000;
constexpr uint32_t Seed = 1;
const int DefaultCounts[] = {8, 32, 128, 512, 1000};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void ResetProcessState() {
  ZelkoTQ::ZelTqControllerBase::ResetStaticState();
  PlayerData::ResetStaticState();
  CpiTemplate::Game::Scripts::InputController::ResetStaticState();
}

// A level that never ends by itself: no enemies of its own (its one wave is empty and waits), and a
// player who survives any number of enemies.
std::shared_ptr<const LevelsData> CrowdLevel() {
  LevelData level;
  level.SetPlatformType(PlatformType::Circle);
  level.SetPlayerHealth(1000000);
  level.SetWaves({WavePattern({}, 100000)});
  return std::make_shared<const LevelsData>(std::vector<LevelData>{level},
                                            std::vector<LevelTemplate>{LevelTemplate{"Crowd", std::nullopt}});
}

// Where the crowd stands: ring 0 is the spawn path; ring k is it pushed k spacings outwards from the
// centre, holding as many enemies as fit at the spacing of the path's 32 spawn points.
std::vector<Vector3> CrowdPositions(const Engine::SplineComputer& path, int count) {
  const float pathRadius = path.EvaluatePosition(0.0f).Magnitude();
  const float spacing = path.Length() / static_cast<float>(EnemySpawnController::MaxSpawnPoint);
  std::vector<Vector3> positions;
  for (int ring = 0; static_cast<int>(positions.size()) < count; ++ring) {
    const float scale = (pathRadius + spacing * static_cast<float>(ring)) / pathRadius;
    const int fits = static_cast<int>(static_cast<float>(EnemySpawnController::MaxSpawnPoint) * scale);
    const int here = std::min(fits, count - static_cast<int>(positions.size()));
    for (int i = 0; i < here; ++i) {
      // Rings start half a spacing apart, so that no two rings line up radially.
      const float at =
          (static_cast<float>(i) + 0.5f * static_cast<float>(ring % 2)) / static_cast<float>(here);
      positions.push_back(path.EvaluatePosition(at) * scale);
    }
  }
  return positions;
}

struct Game {
  Game() {
    Engine::Random::InitState(static_cast<int>(Seed));
    ResetProcessState();
    Engine::HeadlessPlatform::Options options;
    options.assetsDirectory = Engine::ResourceStore::DefaultAssetsDirectory(BRAKKOR_SOURCE_ASSETS);
    platform = std::make_unique<Engine::HeadlessPlatform>(std::move(options));
    Engine::Prefs::SetInt(std::string(StatKeys::PlayerLevel), 1);
    levels = CrowdLevel();
    App::LevelTemplates::Register(platform->runtime().resources(), levels);
    panels = App::MainScene::Build(platform->scene(), levels);
  }
  ~Game() {
    platform->Quit();
    platform.reset();
    ResetProcessState();
    CpiTemplate::Game::Scripts::Models::EconomyProfile::Unbind();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  std::unique_ptr<Engine::HeadlessPlatform> platform;
  std::shared_ptr<const LevelsData> levels;
  App::HeadlessSession::Panels panels;
};

struct CrowdResult {
  double seconds = 0.0;
  int lost = 0;  // enemies that died during the window: the crowd was not N all along
};

// The headless runner's loop over the measured frames.
__attribute__((noinline)) double PlayCrowd(Engine::HeadlessPlatform& platform, App::AutoPlayer& player,
                                           App::LevelRecorder& recorder) {
  const double start = Now();
  for (int frame = 0; frame < CrowdFrames; ++frame) {
    player.Tick();
    platform.Step(1, FrameSeconds);
    recorder.Poll();
  }
  return Now() - start;
}

bool RunCrowd(int count, CrowdResult& result) {
  Game game;
  App::LevelRecorder recorder;
  App::AutoPlayer player(App::AutoPlayer::Kind::Idle, game.panels);
  Engine::HeadlessPlatform& platform = *game.platform;
  EnemySpawnController* spawner = nullptr;
  for (int frame = 0; frame < BootFrameLimit; ++frame) {
    player.Tick();
    platform.Step(1, FrameSeconds);
    recorder.Poll();
    spawner = platform.scene().FindObjectOfType<EnemySpawnController>();
    if (spawner != nullptr && spawner->WavesStarted()) break;
  }
  if (spawner == nullptr || !spawner->WavesStarted() || spawner->SpawnPath() == nullptr ||
      spawner->CurrentLevelData() == nullptr) {
    std::fprintf(stderr, "enemies: the level did not start\n");
    return false;
  }
  Engine::SplineComputer& path = *spawner->SpawnPath();
  std::vector<Engine::Ref<EnemyBehaviour>> crowd;
  for (const Vector3& p : CrowdPositions(path, count)) {
    Engine::GameObject* object = Engine::Resources::Instantiate(spawner->Enemy(), &path.transform());
    EnemyBehaviour* enemy = object ? object->GetComponent<EnemyBehaviour>() : nullptr;
    if (enemy == nullptr) {
      std::fprintf(stderr, "enemies: cannot create the enemy '%s'\n", spawner->Enemy().c_str());
      return false;
    }
    object->transform().SetPositionAndRotation({p.x, EnemySpawnController::SpawnHeight, p.z},
                                               Engine::Quaternion::Identity());
    enemy->InitializeAtRandomDifficulty(*spawner->CurrentLevelData());
    crowd.emplace_back(enemy);
  }
  result.seconds = PlayCrowd(platform, player, recorder);
  result.lost = static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [](const auto& e) { return !e; }));
  return true;
}

__attribute__((noinline)) App::LevelReport MeasureLevel(App::HeadlessSession& session) {
  return session.PlayLevel();
}

bool RunLevel(int level) {
  App::HeadlessArguments arguments;
  arguments.level = level;
  arguments.player = App::HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = Seed;
  arguments.speed = true;
  App::HeadlessSession session(arguments);
  if (!session.Booted()) {
    std::fprintf(stderr, "enemies: the game's levels could not be read\n");
    return false;
  }
  const int64_t firstFrame = session.platform().context().Clock().FrameCount();
  const double start = Now();
  const App::LevelReport report = MeasureLevel(session);
  const double seconds = Now() - start;
  const int64_t frames = session.platform().context().Clock().FrameCount() - firstFrame;
  if (frames <= 0) return false;
  std::printf("level %d enemies %d frame_us %.2f\n", level, report.enemiesSpawned,
              seconds * 1e6 / static_cast<double>(frames));
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: enemies [--runs R] [--n N]... [--level L]\n");
  return 2;
}

bool ParsePositive(const char* text, int& value, int minimum) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < minimum || parsed > 1000000) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  int level = 16;
  std::vector<int> counts;
  bool countsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--runs") == 0 && hasValue && ParsePositive(argv[i + 1], runs, 1)) {
      ++i;
    } else if (std::strcmp(argv[i], "--n") == 0 && hasValue) {
      int n = 0;
      if (!ParsePositive(argv[++i], n, 0)) return Usage();
      countsGiven = true;
      if (n > 0) counts.push_back(n);
    } else if (std::strcmp(argv[i], "--level") == 0 && hasValue && ParsePositive(argv[i + 1], level, 0)) {
      ++i;
    } else {
      return Usage();
    }
  }
  if (!countsGiven) counts.assign(std::begin(DefaultCounts), std::end(DefaultCounts));
  for (int count : counts) {
    std::vector<double> frames;
    for (int run = 0; run < runs; ++run) {
      CrowdResult result;
      if (!RunCrowd(count, result)) return 1;
      if (result.lost > 0)
        std::fprintf(stderr, "enemies: %d of %d enemies died in the window\n", result.lost, count);
      frames.push_back(result.seconds * 1e6 / CrowdFrames);
    }
    const double frameUs = Median(frames);
    std::printf("enemies %d frame_us %.2f per_enemy_us %.4f\n", count, frameUs, frameUs / count);
    std::fflush(stdout);
  }
  if (level > 0 && !RunLevel(level)) return 1;
  return 0;
}
