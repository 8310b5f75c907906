#pragma once

#include <string>

namespace ZelkoUtils {

// The device's OS, model and installation id, as the platform reports them.
class DeviceUtility {
 public:
  static std::string GetDeviceOs();
  static std::string GetDeviceModel();
  static std::string GetDeviceUniqueId();
};

}  // namespace ZelkoUtils
