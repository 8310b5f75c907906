#include "engine/device/SystemInfo.h"

#include "engine/device/SystemInfoProvider.h"

namespace Engine {
namespace {
SystemInfoProvider* g_provider = nullptr;
}

std::string SystemInfo::OperatingSystem() {
  return g_provider ? g_provider->OperatingSystem() : "Unknown";
}

std::string SystemInfo::DeviceModel() {
  return g_provider ? g_provider->DeviceModel() : "Unknown";
}

std::string SystemInfo::DeviceUniqueIdentifier() {
  return g_provider ? g_provider->DeviceUniqueIdentifier() : "";
}

std::string SystemInfo::SystemLanguage() {
  return g_provider ? g_provider->SystemLanguage() : "English";
}

NetworkReachability SystemInfo::InternetReachability() {
  return g_provider ? g_provider->InternetReachability() : NetworkReachability::NotReachable;
}

void SystemInfo::Bind(SystemInfoProvider* provider) {
  g_provider = provider;
}

SystemInfoProvider* SystemInfo::Bound() {
  return g_provider;
}

}  // namespace Engine
