/*
 * Kills a separate writer process with SIGKILL at random moments and checks that the directory
 * still loads as one complete save. Each round starts the writer, waits for its ready message,
 * kills and reaps it, then opens the store in this process. The directory is shared by all rounds,
 * so the counter carries on and may never go back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/log/LogCapture.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDirectory.h"

extern char** environ;

namespace Engine {
namespace {

constexpr int kKeys = 200;
constexpr int kKills = 30;

// Starts the writer on the directory and waits until it has loaded and is about to save.
pid_t StartWriter(const std::string& directory) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string program = BRAKKOR_STORAGE_WRITER;
  std::string keys = std::to_string(kKeys);
  char* argv[] = {program.data(), const_cast<char*>(directory.c_str()), keys.data(), nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  char ready[6] = {};
  // The read returns early if the writer dies before reporting, but only because the parent has
  // already closed its own copy of the write end. Six bytes is the length of "ready" and its
  // newline.
  ssize_t got = spawned == 0 ? ::read(pipeEnds[0], ready, sizeof ready) : -1;
  ::close(pipeEnds[0]);
  if (spawned != 0) return -1;
  if (got != static_cast<ssize_t>(sizeof ready)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

TEST(StorageCrashTest, WriterKilledAtRandomMomentsNeverLeavesATornStore) {
  Testing::TempDirectory dir;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 15000);

  int last = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    pid_t writer = StartWriter(dir.Path());
    ASSERT_GT(writer, 0) << "the writer did not start";
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // A writer that exited with an error also fails the round, because then the kill would have
    // interrupted nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;

    LogCapture log;
    KeyValueStore store(std::make_unique<FileStorageBackend>(dir.Path()));
    ASSERT_EQ(log.Count(LogType::Error), 0u) << log.Texts(LogType::Error)[0];
    const int n = store.GetInt("counter");
    // A lower counter would mean that a save completed in an earlier round was lost.
    ASSERT_GE(n, last);
    last = n;
    // Zero means that no save has completed yet, so the store must be wholly empty and not partly
    // filled.
    if (n == 0) {
      EXPECT_EQ(store.Count(), 0u);
      continue;
    }
    // The three extra entries are counter, half and text.
    ASSERT_EQ(store.Count(), static_cast<size_t>(kKeys + 3));
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(store.GetInt("key" + std::to_string(i), -1), n) << i;
    EXPECT_EQ(store.GetFloat("half"), static_cast<float>(n) * 0.5f);
    // For n = 252 the text is one x followed by 252, so its length also ties it to this save.
    EXPECT_EQ(store.GetString("text"), std::string(static_cast<size_t>(n % 251), 'x') + std::to_string(n));
  }
  RecordProperty("saves", last);
  // Guards against a vacuous pass in which each kill came before the first save.
  EXPECT_GT(last, 0) << "no save completed in any round";
  // The last load cleared the killed writer's temp file.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace Engine
