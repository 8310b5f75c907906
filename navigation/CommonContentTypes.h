#pragma once

#include <string>

namespace ZelkoNavigation {

// Content type ids of the views every game of this family carries.
class CommonContentTypes {
 public:
  static inline const std::string MainMenuPanel = "MainMenuPanel";
  static inline const std::string UpdateRequiredPopup = "UpdateRequiredPopup";
  static inline const std::string LoadingOverlay = "LoadingOverlay";
  static inline const std::string NoInternetOverlay = "NoInternetOverlay";
  static inline const std::string IDFAAuthorizationOverlay = "IDFAAuthorizationOverlay";
};

}  // namespace ZelkoNavigation
