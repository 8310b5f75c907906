#pragma once

#include <string>

#include "engine/device/NetworkReachability.h"

namespace Engine {

class SystemInfoProvider;

// Static view of the device, for framework code; answered by the platform's provider. With none
// bound: "Unknown" texts, an empty device id, English and no network.
class SystemInfo {
 public:
  static std::string OperatingSystem();
  static std::string DeviceModel();
  static std::string DeviceUniqueIdentifier();
  static std::string SystemLanguage();
  static NetworkReachability InternetReachability();

  // The platform binds its provider while it runs; Bind(nullptr) unbinds.
  static void Bind(SystemInfoProvider* provider);
  static SystemInfoProvider* Bound();
};

}  // namespace Engine
