// Kills the real headless game with SIGKILL at random moments while the bot plays on a store in a
// temporary folder, restarts it on that store each time, and checks what a player would find after a
// crash: a store that reads, progress that never went backwards, and every level the game had reported
// over (its reward banked) stored with its result. BRAKKOR_CRASH_KILLS sets the number of kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SdkCalls.h"
#include "game/ui/numbers/ScientificFloat.h"

extern char** environ;

namespace App {
namespace {

constexpr int kDefaultKills = 24;
// The first round runs until the game reports its first level, at most this long; kill moments are then
// drawn up to a quarter longer, so they fall before, around and after a level's end in any build.
constexpr double kFirstLevelLimitSeconds = 120.0;
constexpr double kWindowPerFirstLevel = 1.25;

double Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Kills() {
  const char* text = std::getenv("BRAKKOR_CRASH_KILLS");
  const int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : kDefaultKills;
}

// A fresh folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/brakkor-crash-XXXXXX";
    if (::mkdtemp(pattern)) _path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

// What the store says of the player, ordered so that "not less" means "not gone backwards".
struct Progress {
  int level = 1;
  bool firstLevelCompleted = false;
  int length = 1;
  int scale = 1;
  int income = 1;
  int league = -1;
  int position = 1;

  // A later league, or a better place in the same one.
  std::pair<int, int> Rank() const { return {league, -position}; }
  std::string Text() const {
    return "level " + std::to_string(level) + (firstLevelCompleted ? " (one finished)" : "") + ", upgrades " +
           std::to_string(length) + "/" + std::to_string(scale) + "/" + std::to_string(income) + ", league " +
           std::to_string(league) + " place " + std::to_string(position);
  }
  // Every part at least as far as `before`.
  bool Reaches(const Progress& before) const {
    return level >= before.level && (firstLevelCompleted || !before.firstLevelCompleted) &&
           length >= before.length && scale >= before.scale && income >= before.income &&
           Rank() >= before.Rank();
  }
};

// The progress a report line says the game had once the level's panel was left.
Progress FromReport(const nlohmann::json& line) {
  Progress p;
  p.level = line.at("level").get<int>() + (line.at("result") == "won" ? 1 : 0);
  p.firstLevelCompleted = true;
  p.length = line.at("upgrades").at("Length").get<int>();
  p.scale = line.at("upgrades").at("Scale").get<int>();
  p.income = line.at("upgrades").at("Income").get<int>();
  p.league = line.at("leagueIndex").get<int>();
  p.position = line.at("position").get<int>();
  return p;
}

Progress FromStore(const Engine::KeyValueStore& store) {
  Progress p;
  p.level = store.GetInt("PlayerLevel", 1);
  p.firstLevelCompleted = store.GetInt("FirstLevelCompleted", 0) != 0;
  p.length = store.GetInt("CurrentLengthLevel", 1);
  p.scale = store.GetInt("CurrentScaleLevel", 1);
  p.income = store.GetInt("CurrentIncomeLevel", 1);
  p.league = store.GetInt("LeaderboardLeagueTypeIndex", -1);
  p.position = store.GetInt("LeaderboardPosition", 1);
  return p;
}

// The game playing on `dataDir` until `seconds` after its start (or, with `atFirstReport`, until its
// first report line), then killed; the lines it printed.
struct Round {
  std::vector<std::string> lines;
  int status = 0;
  double seconds = 0.0;
};

Round RunAndKill(const std::string& dataDir, unsigned seed, double seconds, bool atFirstReport) {
  Round round;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return round;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {
      BRAKKOR_HEADLESS, "--data-dir", dataDir,  "--levels", "40",
      "--bot",          "--speed",    "--json", "--seed",   std::to_string(seed)};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const double start = Now();
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    round.status = -1;
    return round;
  }
  std::string pending;
  bool open = true;
  for (double left = seconds; open && left > 0.0 && !(atFirstReport && !round.lines.empty());
       left = start + seconds - Now()) {
    pollfd wait{pipeEnds[0], POLLIN, 0};
    if (::poll(&wait, 1, std::max(1, static_cast<int>(left * 1000.0))) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) {
      open = false;
      break;
    }
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      round.lines.push_back(pending.substr(0, end));
  }
  ::kill(pid, SIGKILL);
  round.seconds = Now() - start;
  ::waitpid(pid, &round.status, 0);
  ::close(pipeEnds[0]);
  return round;
}

TEST(GameCrashTest, AGameKilledAtRandomMomentsKeepsAReadableStoreAndAllItReportedOver) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string dataDir = folder.Path() + "/data";
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  double window = 0.0;

  Progress stored;
  int reportsSeen = 0;
  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Every fourth round is killed just as a level has been reported, when its result must be stored.
    const bool atFirstReport = kill % 4 == 0;
    const double seconds =
        atFirstReport ? kFirstLevelLimitSeconds : std::uniform_real_distribution<double>(0.0, window)(random);
    const Round round = RunAndKill(dataDir, static_cast<unsigned>(random()), seconds, atFirstReport);
    ASSERT_TRUE(WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL)
        << "the game stopped by itself with status " << round.status;
    if (kill == 0) {
      ASSERT_FALSE(round.lines.empty()) << "no level was reported in " << kFirstLevelLimitSeconds << " s";
      window = kWindowPerFirstLevel * round.seconds;
      RecordProperty("kill_window_ms", static_cast<int>(window * 1000.0));
    }

    Engine::LogCapture log;
    Engine::KeyValueStore store(std::make_unique<Engine::FileStorageBackend>(dataDir));
    ASSERT_EQ(log.Count(Engine::LogType::Error), 0u) << log.Texts(Engine::LogType::Error)[0];
    // Nothing was kept aside, and the killed writer's temp file went with the load. The installation's
    // device id and the record of the SDK stand-ins' calls live beside the store.
    if (std::filesystem::exists(dataDir)) {
      for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(name == "prefs.json" || name == "device-id" || name == "device-id.tmp" ||
                    name.rfind(Engine::SdkCalls::FileName, 0) == 0)
            << name;
      }
    }
    if (store.HasKey("Money")) {
      const auto money = Quenzo::FloatingPoint::ScientificFloat::FromJsonText(store.GetString("Money"));
      ASSERT_TRUE(money) << store.GetString("Money");
      ASSERT_GE(static_cast<double>(*money), 0.0);
    }

    const Progress now = FromStore(store);
    ASSERT_TRUE(now.Reaches(stored)) << "went back from " << stored.Text() << " to " << now.Text();
    for (const std::string& line : round.lines) {
      const auto report = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(report.is_object()) << line;
      ++reportsSeen;
      // Printed once the level's panel was left: its reward is banked, so its result must be stored.
      ASSERT_TRUE(now.Reaches(FromReport(report))) << "stored " << now.Text() << " after the game reported "
                                                   << FromReport(report).Text() << ": " << line;
    }
    stored = now;
  }
  RecordProperty("levels_reported", reportsSeen);
  RecordProperty("stored_level", stored.level);
  EXPECT_GT(reportsSeen, 0) << "no level ended before a kill";
  EXPECT_GT(stored.level, 1) << "no win was ever stored";
}

}  // namespace
}  // namespace App
