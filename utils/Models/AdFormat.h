#pragma once

#include <string>

namespace ZelkoUtils::Models {

enum class AdFormat { None = 0, Banner = 1, Interstitial = 2, RewardedVideo = 3, Native = 4 };

// The value's name ("RewardedVideo"), or its number for a value outside the enumeration.
inline std::string AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::None:
      return "None";
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::RewardedVideo:
      return "RewardedVideo";
    case AdFormat::Native:
      return "Native";
  }
  return std::to_string(static_cast<int>(format));
}

}  // namespace ZelkoUtils::Models
