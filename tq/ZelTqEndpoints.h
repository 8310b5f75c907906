#pragma once

#include <string>

namespace ZelkoTQ {

// The backend's endpoint paths, each appended to the base URL (ZelTq::ZelTqTrackerUrl).
struct ZelTqEndpoints {
  static constexpr const char* Initialize = "/initialize";
  static constexpr const char* UpdateSession = "/updateSession";
  static constexpr const char* UpdateSessionData = "/updateSessionData";
  static constexpr const char* UpdateSessionDataSuccess = "/updateSessionDataSuccess";
  static constexpr const char* UpdatePlayerProgress = "/updatePlayerProgress";
  static constexpr const char* Performance = "/performance";
  static constexpr const char* Payment = "/payment";
  static constexpr const char* UpdatePlayerAppsFlyerAttributes = "/updatePlayerAppsFlyerAttributes";
  static constexpr const char* UpdatePlayerPushAttributes = "/updatePlayerPushAttributes";
  // These two sit under the base URL like the rest.
  static constexpr const char* UpdatePlayerAbTestAttributes = "/updatePlayerAbTestAttributes";
  static constexpr const char* UpdatePlayerAdvertiserId = "/updatePlayerAdvertiserId";

  static std::string Url(const char* path);
};

}  // namespace ZelkoTQ
