#pragma once

#include <string>

#include "engine/device/SystemInfoProvider.h"

namespace Engine {

// The device as the browser describes it: its platform text and the model "Browser", the page's
// language, the browser's online state, and a random 64-bit installation id kept under its own
// local-storage key (apart from the key/value store's, so clearing the store keeps it).
class WebSystemInfo : public SystemInfoProvider {
 public:
  static constexpr const char* DeviceIdKey = "brakkor.deviceId";

  std::string OperatingSystem() override;
  std::string DeviceModel() override { return "Browser"; }
  std::string DeviceUniqueIdentifier() override;
  std::string SystemLanguage() override;
  NetworkReachability InternetReachability() override;
  void SetOffline(bool offline) { _offline = offline; }

 private:
  std::string _deviceId;
  bool _offline = false;
};

}  // namespace Engine
