/*
 * Checks that the device id is created once, stored in a directory and read back later, and that
 * the system queries give the expected words. Each temporary NativeSystemInfo on the same
 * directory stands for another run of the program.
 */
#include "engine/platform/native/NativeSystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/device/SystemInfo.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class DeviceIdFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("brakkor-device-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left, so each test begins without an id. The directory
    // itself is not created here.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(DeviceIdFile, IsMadeOnceAndKeptAcrossRuns) {
  const std::string first = NativeSystemInfo(dir.string()).DeviceUniqueIdentifier();
  EXPECT_TRUE(NativeSystemInfo::IsDeviceId(first)) << first;
  EXPECT_EQ(NativeSystemInfo(dir.string()).DeviceUniqueIdentifier(), first);
  // Without a directory the id is a different one, so it is not simply derived from the machine.
  EXPECT_NE(NativeSystemInfo().DeviceUniqueIdentifier(), first);
}

TEST_F(DeviceIdFile, ADamagedFileIsReplaced) {
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line reads it.
  std::ofstream(dir / NativeSystemInfo::DeviceIdFileName) << "../../etc/passwd\n";
  const std::string id = NativeSystemInfo(dir.string()).DeviceUniqueIdentifier();
  EXPECT_TRUE(NativeSystemInfo::IsDeviceId(id)) << id;
  // The same id again shows that the replacement was stored, not just returned.
  EXPECT_EQ(NativeSystemInfo(dir.string()).DeviceUniqueIdentifier(), id);
}

TEST(NativeSystemInfo, DescribesTheDevice) {
  NativeSystemInfo info;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(info.OperatingSystem().rfind("Linux ", 0), 0u) << info.OperatingSystem();
  EXPECT_EQ(info.DeviceModel(), "Desktop");
  info.SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(info.InternetReachability(), NetworkReachability::NotReachable);
  // The encoding suffix is optional, and both "C" and an empty locale fall back to English.
  for (const auto& [locale, language] : std::vector<std::pair<std::string, std::string>>{
           {"tr_TR.UTF-8", "Turkish"}, {"de_DE", "German"}, {"C", "English"}, {"", "English"}}) {
    EXPECT_EQ(SystemInfo::LanguageName(locale), language) << locale;
  }
}

}  // namespace
}  // namespace Engine
