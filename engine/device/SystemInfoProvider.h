#pragma once

#include <string>

#include "engine/device/NetworkReachability.h"

namespace Engine {

// What a platform says about the device it runs on.
class SystemInfoProvider {
 public:
  virtual ~SystemInfoProvider() = default;

  virtual std::string OperatingSystem() = 0;
  virtual std::string DeviceModel() = 0;
  // An id for this installation, stable across runs and kept apart from the key/value store.
  virtual std::string DeviceUniqueIdentifier() = 0;
  // The device's language as an English word ("English", "Turkish").
  virtual std::string SystemLanguage() = 0;
  virtual NetworkReachability InternetReachability() = 0;
};

}  // namespace Engine
