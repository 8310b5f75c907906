/*
 * Passes each device query straight to the engine's SystemInfo and caches nothing, so every call
 * asks again.
 */
#include "utils/DeviceUtility.h"

#include "engine/device/SystemInfo.h"

namespace ZelkoUtils {

std::string DeviceUtility::GetDeviceOs() {
  return Engine::SystemInfo::OperatingSystem();
}

std::string DeviceUtility::GetDeviceModel() {
  return Engine::SystemInfo::DeviceModel();
}

std::string DeviceUtility::GetDeviceUniqueId() {
  return Engine::SystemInfo::DeviceUniqueIdentifier();
}

}  // namespace ZelkoUtils
