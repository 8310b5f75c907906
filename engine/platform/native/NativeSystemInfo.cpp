/*
 * Answers device questions from the operating system, the locale environment and a small id file.
 * The device id is settled on first use and then cached, whereas reachability is looked up on each
 * call unless it is forced.
 */
#include "engine/platform/native/NativeSystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/device/SystemInfo.h"
#include "engine/log/Debug.h"

namespace Engine {

NativeSystemInfo::NativeSystemInfo(std::string directory) : _directory(std::move(directory)) {}

std::string NativeSystemInfo::OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

// Matches what NewDeviceId writes, so upper-case digits are refused.
bool NativeSystemInfo::IsDeviceId(const std::string& text) {
  if (text.size() != 16) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NativeSystemInfo::NewDeviceId() {
  uint64_t value = 0;
  // If the system call fails or returns too few bytes, two 32-bit draws fill the upper and lower
  // halves instead.
  if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    std::random_device device;
    value = (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  char text[17];
  // Zero padding keeps the length fixed: 255 becomes "00000000000000ff". The 17th char holds the
  // terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Tries the cached id, then the stored file, then makes a new one.
std::string NativeSystemInfo::DeviceUniqueIdentifier() {
  if (!_deviceId.empty()) return _deviceId;
  if (_directory.empty()) return _deviceId = NewDeviceId();
  namespace fs = std::filesystem;
  const fs::path path = fs::path(_directory) / DeviceIdFileName;
  {
    std::ifstream in(path);
    std::string stored;
    // A missing, cut-off or altered file fails this test and is replaced below.
    if (in >> stored && IsDeviceId(stored)) return _deviceId = stored;
  }
  // Set before writing, so a failed write still leaves one id for this object's lifetime.
  _deviceId = NewDeviceId();
  std::error_code error;
  // The error is not checked here, because a missing directory makes the write below fail, and
  // that is logged.
  fs::create_directories(_directory, error);
  // Writing beside the target and renaming means that the real file never holds a half-written id.
  // The block closes the stream before the rename.
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << _deviceId << "\n";
    out.flush();
    if (!out) {
      Debug::LogError("device id: cannot write " + temp.string() + "; it lasts for this run only");
      return _deviceId;
    }
  }
  fs::rename(temp, path, error);
  if (error) Debug::LogError("device id: cannot write " + path.string() + ": " + error.message());
  return _deviceId;
}

std::string NativeSystemInfo::SystemLanguage() {
  // The first variable that is set and not empty wins, so an empty LC_ALL falls through to LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return SystemInfo::LanguageName(value);
  }
  return "English";
}

NetworkReachability NativeSystemInfo::InternetReachability() {
  if (_forced) return *_forced;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (const ifaddrs* it = interfaces; it != nullptr && !up; it = it->ifa_next) {
    // An interface can be listed without an address, and reading its family would then dereference
    // null.
    if (it->ifa_addr == nullptr) continue;
    const int family = it->ifa_addr->sa_family;
    const bool running = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
    // Only an interface with an IPv4 or IPv6 address counts. This shows a live link, not that a
    // remote host answers.
    up = running && !(it->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(interfaces);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Engine
