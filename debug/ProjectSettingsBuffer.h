#pragma once

#include <string>

// The project's version settings as the build pipeline wrote them.
class ProjectSettingsBuffer {
 public:
  static inline const std::string BundleVersion = "1";
  static inline const std::string BundleVersionCode = "1";
};
