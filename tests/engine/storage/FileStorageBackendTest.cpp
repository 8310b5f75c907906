#include "engine/storage/FileStorageBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/log/LogCapture.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDirectory.h"

namespace Engine {
namespace {

using Testing::TempDirectory;
using Names = std::vector<std::string>;

constexpr std::time_t kSecondOfJan2 = 1704164645;  // 2024-01-02T03:04:05Z
constexpr const char* kStamp = "prefs.json.corrupt-20240102T030405Z";

std::unique_ptr<FileStorageBackend> Backend(const std::string& directory) {
  auto backend = std::make_unique<FileStorageBackend>(directory);
  backend->SetClock([] { return kSecondOfJan2; });
  return backend;
}

TEST(FileStorageBackendTest, ValuesSurviveARestartAndNoTempFileIsLeft) {
  TempDirectory dir;
  const std::string data = dir / "nested/deeper/brakkor";
  {
    KeyValueStore store(Backend(data));
    store.SetInt("level", 12);
    store.SetFloat("volume", 0.35f);
    store.SetString("name", "line\n\"quoted\"");
    ASSERT_TRUE(store.Save());
    store.SetInt("level", 13);
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore restarted(Backend(data));
  EXPECT_EQ(restarted.GetInt("level"), 13);
  EXPECT_EQ(restarted.GetFloat("volume"), 0.35f);
  EXPECT_EQ(restarted.GetString("name"), "line\n\"quoted\"");
  struct stat info {};
  ASSERT_EQ(::stat(data.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, Names{"prefs.json"});
}

TEST(FileStorageBackendTest, NothingStoredIsNotAnErrorAndCreatesNothing) {
  TempDirectory dir;
  LogCapture log;
  KeyValueStore store(Backend(dir / "absent"));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
  EXPECT_TRUE(store.Save());  // clean: nothing to write yet
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

struct CorruptFile {
  const char* name;
  std::string bytes;
};

class FileStorageCorruptTest : public testing::TestWithParam<CorruptFile> {};

TEST_P(FileStorageCorruptTest, IsRenamedAsideAndTheNextSaveWritesAFreshFile) {
  TempDirectory dir;
  dir.WriteFile("prefs.json", GetParam().bytes);
  LogCapture log;
  KeyValueStore store(Backend(dir.Path()));
  EXPECT_EQ(store.Count(), 0u);
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_EQ(log.Texts(LogType::Error)[0].rfind("storage: " + (dir / "prefs.json") + " is unreadable (", 0),
            0u)
      << log.Texts(LogType::Error)[0];
  EXPECT_TRUE(log.Contains("kept it as " + (dir / kStamp) + " and started empty"));
  EXPECT_EQ(dir.Names(), Names{kStamp});
  EXPECT_EQ(dir.ReadFile(kStamp), GetParam().bytes);

  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(dir.Names(), (Names{"prefs.json", kStamp}));
  EXPECT_EQ(dir.ReadFile(kStamp), GetParam().bytes);
  log.Clear();
  EXPECT_EQ(KeyValueStore(Backend(dir.Path())).GetInt("fresh"), 1);
  EXPECT_EQ(log.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileStorageCorruptTest,
    testing::Values(CorruptFile{"garbage", std::string("\0\x01\x02 binary", 10)},
                    CorruptFile{"truncated", R"({"format":1,"values":{"a":{"int":1},"b":{"str)"},
                    CorruptFile{"wrong_shape", R"({"format":1,"values":[{"a":1}]})"},
                    CorruptFile{"wrong_value_type", R"({"format":1,"values":{"a":{"float":"x"}}})"}),
    [](const testing::TestParamInfo<CorruptFile>& info) { return std::string(info.param.name); });

TEST(FileStorageBackendTest, KeptAsideNameCountsUpWhenTaken) {
  TempDirectory dir;
  dir.WriteFile(kStamp, "first");
  dir.WriteFile(std::string(kStamp) + "-2", "second");
  dir.WriteFile("prefs.json", "third");
  LogCapture log;
  KeyValueStore store(Backend(dir.Path()));
  EXPECT_TRUE(log.Contains("kept it as " + (dir / kStamp) + "-3 "));
  EXPECT_EQ(dir.ReadFile(kStamp), "first");
  EXPECT_EQ(dir.ReadFile(std::string(kStamp) + "-2"), "second");
  EXPECT_EQ(dir.ReadFile(std::string(kStamp) + "-3"), "third");
}

TEST(FileStorageBackendTest, DataDirectoryThatIsAFileGivesAStoreThatNeverSaves) {
  TempDirectory dir;
  dir.WriteFile("blocker", "not a directory");
  LogCapture log;
  KeyValueStore store(Backend(dir / "blocker"));
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(dir.ReadFile("blocker"), "not a directory");
}

TEST(FileStorageBackendTest, WriteFailureNamesTheFileAndTheReason) {
  TempDirectory dir;
  dir.WriteFile("blocker", "x");
  FileStorageBackend backend(dir / "blocker/sub");
  std::string error;
  EXPECT_FALSE(backend.Write("{}", &error));
  EXPECT_NE(error.find(dir / "blocker"), std::string::npos) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

TEST(FileStorageBackendTest, RenameFailureRemovesTheTempFile) {
  TempDirectory dir;
  // A non-empty directory where the file should be: the temp is written, the rename over it fails.
  std::filesystem::create_directories(dir / "prefs.json/inside");
  FileStorageBackend backend(dir.Path());
  std::string error;
  EXPECT_FALSE(backend.Write("{}", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_EQ(dir.Names(), Names{"prefs.json"});
}

TEST(FileStorageBackendTest, LoadRemovesTempFilesOfDeadWritersOnly) {
  TempDirectory dir;
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);  // reaped: its pid now names no process
  const std::string dead = "prefs.json.tmp-" + std::to_string(child) + "-1";
  const std::string alive = "prefs.json.tmp-" + std::to_string(::getppid()) + "-1";
  dir.WriteFile(dead, "half a wri");
  dir.WriteFile(alive, "in flight");
  dir.WriteFile("prefs.json.tmp-unrelated", "?");
  KeyValueStore store(Backend(dir.Path()));
  EXPECT_EQ(dir.Names(), (Names{alive, "prefs.json.tmp-unrelated"}));
}

struct DirectoryRule {
  const char* name;
  const char* dataDir;
  const char* xdgDataHome;
  const char* home;
  std::string expected;
};

class FileStorageDirectoryTest : public testing::TestWithParam<DirectoryRule> {};

TEST_P(FileStorageDirectoryTest, FollowsTheOverrideThenXdgThenHome) {
  const DirectoryRule& rule = GetParam();
  EXPECT_EQ(FileStorageBackend::DirectoryFor(rule.dataDir, rule.xdgDataHome, rule.home), rule.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FileStorageDirectoryTest,
    testing::Values(
        DirectoryRule{"override_wins", "/data/b", "/xdg", "/home/u", "/data/b"},
        DirectoryRule{"empty_override_is_unset", "", "/xdg", "/home/u", "/xdg/brakkor"},
        DirectoryRule{"relative_override_is_kept", "saves", "/xdg", "/home/u", "saves"},
        DirectoryRule{"xdg", nullptr, "/xdg/", "/home/u", "/xdg/brakkor"},
        DirectoryRule{"relative_xdg_is_ignored", nullptr, "xdg", "/home/u", "/home/u/.local/share/brakkor"},
        DirectoryRule{"empty_xdg_is_ignored", nullptr, "", "/home/u/", "/home/u/.local/share/brakkor"},
        DirectoryRule{"root_home", nullptr, nullptr, "/", "/.local/share/brakkor"},
        DirectoryRule{"nothing_set", nullptr, nullptr, nullptr, ""},
        DirectoryRule{"empty_home", nullptr, nullptr, "", ""}),
    [](const testing::TestParamInfo<DirectoryRule>& info) { return std::string(info.param.name); });

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(FileStorageBackendTest, DefaultDirectoryReadsTheEnvironment) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv data("BRAKKOR_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(FileStorageBackend::DefaultDirectory(), "/home/player/.local/share/brakkor");
    EXPECT_EQ(FileStorageBackend().Path(), "/home/player/.local/share/brakkor/prefs.json");
  }
  ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
  EXPECT_EQ(FileStorageBackend::DefaultDirectory(), "/srv/xdg/brakkor");
  ScopedEnv data("BRAKKOR_DATA_DIR", "/tmp/elsewhere");
  EXPECT_EQ(FileStorageBackend::DefaultDirectory(), "/tmp/elsewhere");
}

TEST(FileStorageBackendTest, NoDataDirectoryMeansNoSavingAndOneError) {
  LogCapture log;
  KeyValueStore store(std::make_unique<FileStorageBackend>(""));
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("no data directory"));
}

}  // namespace
}  // namespace Engine
