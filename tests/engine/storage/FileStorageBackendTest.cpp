/*
 * Checks how a key-value store is kept in a file, using real files in a temporary directory. A
 * store reads its file while it is being constructed, and Save() writes a temp file that is
 * renamed over the old one. Content that cannot be read is moved aside under a time-stamped name,
 * so that the next save starts a fresh file and nothing is lost. Further tests cover links at the
 * store path, special files, leftover temp files, failed writes and the choice of the data
 * directory. A restart is played by building a second store on the same directory.
 */
#include "engine/storage/FileStorageBackend.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "engine/log/LogCapture.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDirectory.h"

namespace Engine {
namespace {

using Testing::TempDirectory;
using Names = std::vector<std::string>;

constexpr std::time_t kSecondOfJan2 = 1704164645;  // 2024-01-02T03:04:05Z
// The name a bad store file is moved to under the fixed clock: the file name, then the UTC time
// without separators.
constexpr const char* kStamp = "prefs.json.corrupt-20240102T030405Z";

// The fixed clock makes the name of a file moved aside predictable, so tests can compare it in
// full.
std::unique_ptr<FileStorageBackend> Backend(const std::string& directory) {
  auto backend = std::make_unique<FileStorageBackend>(directory);
  backend->SetClock([] { return kSecondOfJan2; });
  return backend;
}

TEST(FileStorageBackendTest, ValuesSurviveARestartAndNoTempFileIsLeft) {
  TempDirectory dir;
  // None of these three folders exists yet, so the first save has to create them.
  const std::string data = dir / "nested/deeper/brakkor";
  {
    KeyValueStore store(Backend(data));
    store.SetInt("level", 12);
    store.SetFloat("volume", 0.35f);
    store.SetString("name", "line\n\"quoted\"");
    ASSERT_TRUE(store.Save());
    // The second save has to replace a file that is already there, and 13 after the restart shows
    // that it did.
    store.SetInt("level", 13);
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore restarted(Backend(data));
  EXPECT_EQ(restarted.GetInt("level"), 13);
  EXPECT_EQ(restarted.GetFloat("volume"), 0.35f);
  EXPECT_EQ(restarted.GetString("name"), "line\n\"quoted\"");
  struct stat info {};
  ASSERT_EQ(::stat(data.c_str(), &info), 0);
  // The data folder is created for its owner alone, with no access for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    names.push_back(entry.path().filename().string());
  }
  // The only entry may be the store itself, so a temp file left by either save would fail here.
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

// One kind of damaged content. The name becomes the end of the test's name, and the bytes are
// written to the store file as they are.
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
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // message begins. The reason in the brackets differs from case to case.
  EXPECT_EQ(log.Texts(LogType::Error)[0].rfind("storage: " + (dir / "prefs.json") + " is unreadable (", 0),
            0u)
      << log.Texts(LogType::Error)[0];
  EXPECT_TRUE(log.Contains("kept it as " + (dir / kStamp) + " and started empty"));
  EXPECT_EQ(dir.Names(), Names{kStamp});
  // The damaged bytes are kept unchanged, so a player's data can still be looked at by hand.
  EXPECT_EQ(dir.ReadFile(kStamp), GetParam().bytes);

  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(dir.Names(), (Names{"prefs.json", kStamp}));
  EXPECT_EQ(dir.ReadFile(kStamp), GetParam().bytes);
  log.Clear();
  // A new store reads the fresh file without a single log line, so the copy kept beside it is not
  // reported again.
  EXPECT_EQ(KeyValueStore(Backend(dir.Path())).GetInt("fresh"), 1);
  EXPECT_EQ(log.Lines().size(), 0u);
}

// The garbage case passes its length because its first byte is a NUL, at which a plain C string
// would end. The truncated case stops inside a string, and the last two are valid JSON of the
// wrong shape.
INSTANTIATE_TEST_SUITE_P(
    Files, FileStorageCorruptTest,
    testing::Values(CorruptFile{"garbage", std::string("\0\x01\x02 binary", 10)},
                    CorruptFile{"truncated", R"({"format":1,"values":{"a":{"int":1},"b":{"str)"},
                    CorruptFile{"wrong_shape", R"({"format":1,"values":[{"a":1}]})"},
                    CorruptFile{"wrong_value_type", R"({"format":1,"values":{"a":{"float":"x"}}})"}),
    [](const testing::TestParamInfo<CorruptFile>& info) { return std::string(info.param.name); });

// Something at the store path that is not a regular file: made by `make` at the path given.
struct SpecialFile {
  const char* name;
  // Returns false when the file could not be made, which stops the test before a store is built on
  // it.
  std::function<bool(const TempDirectory&, const std::string&)> make;
};

bool MakeSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  // The copy includes the terminating NUL, which is why a path as long as sun_path itself is
  // refused above.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Binding is what creates the socket file, and closing the descriptor does not remove it, so the
  // test finds it at the path.
  bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

class FileStorageSpecialFileTest : public testing::TestWithParam<SpecialFile> {};

// Opening a FIFO for reading blocks until a writer comes, so a store that opened it would hang the game.
TEST_P(FileStorageSpecialFileTest, IsKeptAsideWithoutBeingOpenedAndTheNextSaveWritesARegularFile) {
  TempDirectory dir;
  ASSERT_TRUE(GetParam().make(dir, dir / "prefs.json"));
  LogCapture log;
  KeyValueStore store(Backend(dir.Path()));
  EXPECT_TRUE(store.CanSave());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("is not a regular file")) << log.Texts(LogType::Error)[0];
  EXPECT_TRUE(log.Contains("kept it as " + (dir / kStamp)));

  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  struct stat info {};
  // lstat looks at the entry itself and does not follow links. In the link cases the store path
  // must hold a real file again, and the kept name must hold the link.
  ASSERT_EQ(::lstat((dir / "prefs.json").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(::lstat((dir / kStamp).c_str(), &info), 0);
  EXPECT_FALSE(S_ISREG(info.st_mode));
  EXPECT_EQ(KeyValueStore(Backend(dir.Path())).GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileStorageSpecialFileTest,
    testing::Values(
        SpecialFile{"fifo", [](const TempDirectory&,
                               const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        SpecialFile{"directory", [](const TempDirectory&,
                                    const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
        SpecialFile{"socket", [](const TempDirectory&, const std::string& path) { return MakeSocket(path); }},
        SpecialFile{"link_to_fifo",
                    [](const TempDirectory& dir, const std::string& path) {
                      // The link's text is relative, so it leads to the pipe beside it. A check
                      // that did not look through the link would miss the FIFO.
                      return ::mkfifo((dir / "pipe").c_str(), 0600) == 0 &&
                             ::symlink("pipe", path.c_str()) == 0;
                    }},
        SpecialFile{"link_to_device",
                    [](const TempDirectory&, const std::string& path) {
                      // Reading this device never reaches an end, so a store that tried to read it
                      // whole would not come back.
                      return ::symlink("/dev/zero", path.c_str()) == 0;
                    }}),
    [](const testing::TestParamInfo<SpecialFile>& info) { return std::string(info.param.name); });

// A store linked elsewhere (a synced folder, say) must keep saving there, not turn into a local copy.
struct LinkedStore {
  const char* name;
  std::string link;    // the link's text, at <dir>/data/prefs.json
  std::string target;  // the file it leads to, relative to <dir>
};

class FileStorageLinkTest : public testing::TestWithParam<LinkedStore> {};

TEST_P(FileStorageLinkTest, SavesThroughTheLinkToItsTargetAndKeepsTheLink) {
  TempDirectory dir;
  const LinkedStore& linked = GetParam();
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "synced/deep");
  std::string link = linked.link;
  // A leading @ stands for the temp directory, whose path is known only when the test runs:
  // "@/synced/real.json" becomes that path followed by "/synced/real.json".
  if (link.find("@") == 0) link = dir.Path() + link.substr(1);
  ASSERT_EQ(::symlink(link.c_str(), (dir / "data/prefs.json").c_str()), 0);
  // The chain case needs a second link: the store path leads to synced/hop.json, and that leads on
  // to synced/deep/real.json. The second text is relative to the folder the hop is in, not to the
  // data folder.
  if (std::string(linked.name) == "chain") {
    ASSERT_EQ(::symlink("deep/real.json", (dir / "synced/hop.json").c_str()), 0);
  }
  LogCapture log;
  {
    KeyValueStore store(Backend(dir / "data"));
    // The first save creates the target and the second replaces it. Renaming a temp file over the
    // store path would instead put a plain file where the link was.
    store.SetInt("level", 7);
    ASSERT_TRUE(store.Save());
    store.SetInt("level", 8);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "data/prefs.json"));
  // The link must keep its exact text, so a relative link may not come back as an absolute one.
  EXPECT_EQ(std::filesystem::read_symlink(dir / "data/prefs.json").string(), link);
  EXPECT_NE(dir.ReadFile(linked.target).find("\"level\""), std::string::npos);
  EXPECT_EQ(KeyValueStore(Backend(dir / "data")).GetInt("level"), 8);
  // No temp file is left beside the link or beside the target.
  std::vector<std::string> beside;
  for (const auto& folder : {dir / "data", dir / "synced", dir / "synced/deep"})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().find(".tmp-") != std::string::npos)
        beside.push_back(entry.path().string());
  EXPECT_EQ(beside, Names{});
}

INSTANTIATE_TEST_SUITE_P(Links, FileStorageLinkTest,
                         testing::Values(LinkedStore{"relative", "../synced/real.json", "synced/real.json"},
                                         LinkedStore{"absolute", "@/synced/real.json", "synced/real.json"},
                                         LinkedStore{"chain", "../synced/hop.json", "synced/deep/real.json"}),
                         [](const testing::TestParamInfo<LinkedStore>& info) {
                           return std::string(info.param.name);
                         });

TEST(FileStorageBackendTest, AStoreLinkedToAFolderThatIsGoneFailsToSaveWithTheReason) {
  TempDirectory dir;
  // The folder named by the link does not exist. A missing data directory is created on saving,
  // but a missing folder behind a link is not, so the save fails, names the file it was after and
  // leaves the link in place.
  ASSERT_EQ(::symlink("missing/real.json", (dir / "prefs.json").c_str()), 0);
  LogCapture log;
  KeyValueStore store(Backend(dir.Path()));
  EXPECT_EQ(log.Count(LogType::Error), 0u);  // nothing stored yet is not an error
  store.SetInt("level", 2);
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains(dir / "missing/real.json")) << log.Texts(LogType::Error)[0];
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "prefs.json"));
}

// The plain stamped name and its "-2" form are taken, so the file goes to "-3" and the older
// copies keep their content. The space that ends the expected text stops "-3" from matching a
// longer number.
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
  // The data directory is a plain file, so there is nowhere to store anything. The store still
  // takes values in memory, but Save() returns false and the file in the way is left alone.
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
  // A path that goes through a plain file fails with ENOTDIR, and the system's text for it must
  // reach the caller along with the path.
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
  // Only the directory in the way is left, so the temp file was removed after the failed rename.
  EXPECT_EQ(dir.Names(), Names{"prefs.json"});
}

TEST(FileStorageBackendTest, LoadRemovesTempFilesOfDeadWritersOnly) {
  TempDirectory dir;
  pid_t child = ::fork();
  // _exit ends the child without running exit handlers or flushing the output buffers it
  // inherited, which would otherwise print the test's output twice.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);  // reaped: its pid now names no process
  // A temp name carries the pid of its writer after ".tmp-", and that is how a load can tell
  // whether the writer is still running.
  const std::string dead = "prefs.json.tmp-" + std::to_string(child) + "-1";
  // The process that started this test is still running, so its temp file counts as a write in
  // progress and must stay.
  const std::string alive = "prefs.json.tmp-" + std::to_string(::getppid()) + "-1";
  dir.WriteFile(dead, "half a wri");
  dir.WriteFile(alive, "in flight");
  dir.WriteFile("prefs.json.tmp-unrelated", "?");
  KeyValueStore store(Backend(dir.Path()));
  // The unrelated name has no pid in it, so it cannot be matched to a writer and is kept too.
  EXPECT_EQ(dir.Names(), (Names{alive, "prefs.json.tmp-unrelated"}));
}

// The values of three environment variables and the directory they should lead to. nullptr means
// the variable is not set, and an empty value counts as the same.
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

// A relative path is accepted from the override but ignored for XDG. Slashes are not doubled:
// "/xdg/" gives one slash before the folder name, and a home of "/" gives a path starting
// "/.local". With nothing usable the result is empty.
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
    // The value is copied into a string because the pointer from getenv may no longer hold it once
    // the environment is changed.
    if (const char* old = std::getenv(name)) _old = old;
    // A null value removes the variable, which is a different state from setting it to an empty
    // string.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // An empty _old means the variable did not exist before, so it is removed again and not left
  // empty.
  ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

 private:
  // Only the pointer is kept, so the name must outlive this object. The string literals used here
  // do.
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
  // XDG_DATA_HOME is still set at this point, so the result shows that the override comes first.
  ScopedEnv data("BRAKKOR_DATA_DIR", "/tmp/elsewhere");
  EXPECT_EQ(FileStorageBackend::DefaultDirectory(), "/tmp/elsewhere");
}

TEST(FileStorageBackendTest, NoDataDirectoryMeansNoSavingAndOneError) {
  LogCapture log;
  // An empty directory is what DirectoryFor returns when no variable gives one. The store then
  // reports the problem once and refuses to save, and does not fall back to the working directory.
  KeyValueStore store(std::make_unique<FileStorageBackend>(""));
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("no data directory"));
}

}  // namespace
}  // namespace Engine
