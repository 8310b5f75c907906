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

  // The English name of a language from a locale or language tag ("tr_TR.UTF-8", "de-DE"); English
  // for an unknown or empty one.
  static std::string LanguageName(const std::string& locale);

  // The platform binds its provider while it runs; Bind(nullptr) unbinds.
  static void Bind(SystemInfoProvider* provider);
  static SystemInfoProvider* Bound();
};

}  // namespace Engine
