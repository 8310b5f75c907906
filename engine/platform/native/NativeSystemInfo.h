#pragma once

#include <optional>
#include <string>

#include "engine/device/SystemInfoProvider.h"

namespace Engine {

// The device as the desktop and headless platforms see it: "Linux " and the kernel release, the
// model "Desktop", the language from the locale environment, and a network that is reachable when
// an interface other than loopback is up. The device id is a random 64-bit value from the OS's
// random source, written once to <directory>/device-id beside (not inside) the key/value store, so
// clearing the store keeps it; without a directory it lives as long as this object.
class NativeSystemInfo : public SystemInfoProvider {
 public:
  explicit NativeSystemInfo(std::string directory = {});

  std::string OperatingSystem() override;
  std::string DeviceModel() override { return "Desktop"; }
  std::string DeviceUniqueIdentifier() override;
  std::string SystemLanguage() override;
  NetworkReachability InternetReachability() override;

  // Forces the answer (a switch for tests and play); nullopt asks the system again.
  void SetReachability(std::optional<NetworkReachability> forced) { _forced = forced; }

  static constexpr const char* DeviceIdFileName = "device-id";
  // Sixteen lowercase hexadecimal digits.
  static bool IsDeviceId(const std::string& text);

 private:
  static std::string NewDeviceId();

  std::string _directory;
  std::string _deviceId;
  std::optional<NetworkReachability> _forced;
};

}  // namespace Engine
