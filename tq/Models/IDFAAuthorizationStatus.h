#pragma once

#include <cstdint>

namespace ZelkoTQ::Models {

// The advertising-tracking permission; NotNecessary where no permission is asked for.
enum class IDFAAuthorizationStatus : int32_t {
  NotNecessary = -1,
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

}  // namespace ZelkoTQ::Models
