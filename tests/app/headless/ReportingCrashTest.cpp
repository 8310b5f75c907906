// Kills the real headless game with SIGKILL at random moments while the bot plays against the real
// service, restarts it on the same store each time, and checks what the service ends with: the game's
// start once, and every level the player won exactly once, whatever moment each kill hit (a step
// finished but not yet stored, stored but not sent, sent but not answered). BRAKKOR_REPORTING_KILLS
// sets the number of kills.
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
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/loopback/ServiceDatabase.h"
#include "tests/support/loopback/ServiceProcess.h"

extern char** environ;

namespace App {
namespace {

constexpr int kDefaultKills = 8;
// Bounds the first round, whose length is still unknown, and also the closing run that has to end
// by itself.
constexpr double kFirstLevelLimitSeconds = 120.0;

// Seconds on the monotonic clock, so a change of the system's date can't stretch or cut a
// deadline.
double Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative value falls
// back to the default.
int Kills() {
  const char* text = std::getenv("BRAKKOR_REPORTING_KILLS");
  const int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : kDefaultKills;
}

// `lines` holds only complete lines of standard output. `status` is the raw waitpid value, to be
// read with the W... macros, or -1 when the spawn failed. `seconds` runs from just before the
// spawn to just after the kill.
struct Outcome {
  std::vector<std::string> lines;
  int status = 0;
  double seconds = 0.0;
};

// The runner with `args` (after the program) as game 42 of the service, stopped with SIGKILL after
// `seconds` (or its first report line, with `atFirstReport`) unless it ends by itself first.
Outcome Spawn(std::vector<std::string> args, double seconds, bool atFirstReport) {
  Outcome run;
  args.insert(args.begin(), BRAKKOR_HEADLESS);
  // The two settings go in first and inherited entries of the same names are skipped, so the child
  // sees exactly one value for each.
  std::vector<std::string> environment = {"BRAKKOR_GAME_ID=42", "BRAKKOR_SECRET_KEY=crash-key"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("BRAKKOR_GAME_ID=", 0) != 0 && text.rfind("BRAKKOR_SECRET_KEY=", 0) != 0)
      environment.push_back(text);
  }
  // These arrays point into the strings of `args` and `environment`, so neither vector may change
  // between here and the spawn.
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe. The parent closes its own write end after the
  // spawn, otherwise read would never report the end of the output when the child exits.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const double start = Now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    run.status = -1;
    return run;
  }
  std::string pending;
  // The time left is worked out anew from the start, so a chatty child can't push its deadline
  // back. With `seconds` at 0 the body never runs and the child is killed at once.
  for (double left = seconds; left > 0.0 && !(atFirstReport && !run.lines.empty());
       left = start + seconds - Now()) {
    pollfd wait{pipeEnds[0], POLLIN, 0};
    // The timeout is at least 1 ms: 0.0004 s left would truncate to 0 and make the loop spin. A
    // timeout or an interrupted wait goes back to the check of the time left.
    if (::poll(&wait, 1, std::max(1, static_cast<int>(left * 1000.0))) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    // One read may bring several lines or part of one: "a\nb\nc" yields a and b, and c waits in
    // `pending` for its newline.
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      run.lines.push_back(pending.substr(0, end));
  }
  ::kill(pid, SIGKILL);
  // A child that has already exited is not reaped until waitpid, so the signal leaves its own exit
  // status intact and the caller can tell the two endings apart.
  run.seconds = Now() - start;
  ::waitpid(pid, &run.status, 0);
  ::close(pipeEnds[0]);
  return run;
}

// Pads to three digits, as the service's step names are compared: 7 gives L007, 40 gives L040,
// 1000 stays L1000.
std::string StepName(int level) {
  std::string digits = std::to_string(level);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "L" + digits;
}

TEST(ReportingCrashTest, AGameKilledWhileReportingEndsWithEveryWonLevelStoredOnceByTheService) {
#ifndef BRAKKOR_SERVER_PROGRAM
  GTEST_SKIP() << "brakkor-server is not part of this build";
#else
  char pattern[] = "/tmp/brakkor-reporting-crash-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string dataDir = (folder / "data").string();
  {
    TestSupport::ServiceProcess service(BRAKKOR_SERVER_PROGRAM, folder.string());
    ASSERT_TRUE(service.Ready()) << service.Error();
    ASSERT_EQ(service.CreateGame(42, "crash-key"), 201);
    // The seed is new in each run and traced on failure. It fixes the drawn delays and game seeds,
    // not the exact instruction a kill hits.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::string> play = {"--data-dir", dataDir, "--server", service.TrackerUrl(),
                                           "--levels",   "40",    "--bot",    "--speed",
                                           "--json"};
    // Still 0 in round 0, which doesn't use it: that round waits for the first report and then
    // sets it.
    double window = 0.0;
    int reported = 0;
    for (int kill = 0; kill < Kills(); ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill));
      // Every third round dies just as a level has been reported: its step was sent a moment before.
      const bool atFirstReport = kill % 3 == 0;
      const double seconds = atFirstReport ? kFirstLevelLimitSeconds
                                           : std::uniform_real_distribution<double>(0.0, window)(random);
      std::vector<std::string> args = play;
      args.insert(args.end(), {"--seed", std::to_string(random() % 1000)});
      const Outcome run = Spawn(args, seconds, atFirstReport);
      ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << "status " << run.status;
      // The first round measures how long a start and one level take. If that was 4 s, later
      // random kills fall anywhere from 0 to 6 s, during boot as well as after a report.
      if (kill == 0) {
        ASSERT_FALSE(run.lines.empty()) << "no level was reported in " << kFirstLevelLimitSeconds << " s";
        window = 1.5 * run.seconds;
      }
      // Only recorded, never compared: a kill can fall between storing a win and printing its
      // line.
      reported += static_cast<int>(run.lines.size());
    }
    // A last, quiet start sends whatever the killed runs left stored.
    const Outcome settle =
        Spawn({"--data-dir", dataDir, "--server", service.TrackerUrl(), "--frames", "900", "--speed"},
              kFirstLevelLimitSeconds, false);
    // A run still going at the limit would have been killed and fails here.
    ASSERT_TRUE(WIFEXITED(settle.status) && WEXITSTATUS(settle.status) == 0) << "status " << settle.status;
    RecordProperty("levels_reported", reported);

    // Opened only after the last game has exited, so it reads what that game left on disk.
    Engine::KeyValueStore store(std::make_unique<Engine::FileStorageBackend>(dataDir));
    EXPECT_FALSE(store.HasKey("tqPlayerProgress")) << store.GetString("tqPlayerProgress");
    EXPECT_FALSE(store.HasKey("tqWaitingPlayerProgress")) << store.GetString("tqWaitingPlayerProgress");
    EXPECT_FALSE(store.HasKey("tqPlayerProgressBatch"));
    const int level = store.GetInt("PlayerLevel", 1);
    EXPECT_EQ(store.GetInt("tqProgressLevel", 1), level);
    ASSERT_GT(level, 1) << "no win was ever stored";
    RecordProperty("stored_level", level);

    const TestSupport::ServiceDatabase database(folder.string());
    // Summing the counts shows a repeat whether it was added to a row or stored as a second one.
    const auto gameStart =
        database.Query("SELECT SUM(step_count) FROM progress_steps WHERE step_name = 'GameStart'");
    ASSERT_EQ(gameStart.size(), 1u);
    EXPECT_EQ(gameStart[0][0], "1");
    std::map<std::string, int> wins;
    for (const auto& row :
         database.Query("SELECT step_name, SUM(step_count) FROM progress_steps WHERE status = 1 "
                        "AND step_name <> 'GameStart' GROUP BY step_name")) {
      wins[*row[0]] = std::stoi(*row[1]);
    }
    std::map<std::string, int> expected;
    // The stored level is the one to play next: at level 4 exactly L001, L002 and L003 are
    // expected, once each. Comparing whole maps catches a lost, a doubled and an unexpected win
    // alike.
    for (int won = 1; won < level; ++won) expected[StepName(won)] = 1;
    // Gathered only for the failure message below.
    std::string rows;
    for (const auto& row : database.Query(
             "SELECT id, player_id, step_name, step_count, step_duration, status FROM progress_steps"))
      rows += *row[0] + " " + *row[1] + " " + *row[2] + " " + *row[3] + " " + *row[4] + " " + *row[5] + "\n";
    for (const auto& row : database.Query("SELECT batch_key, received_at FROM progress_batches"))
      rows += "batch " + *row[0] + " at " + *row[1] + "\n";
    EXPECT_EQ(wins, expected) << rows;
    const auto sessions = database.Query("SELECT COUNT(*), SUM(duration) FROM sessions");
    EXPECT_NE(sessions.at(0)[0], "0");
  }
  std::filesystem::remove_all(folder);
#endif
}

}  // namespace
}  // namespace App
