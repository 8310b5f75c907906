#pragma once

#include <string>

namespace ZelkoTQAppsFlyer {

// What the attribution SDK calls back with: the install's conversion data and the app-open
// attribution, each as JSON text, or the reason it could not get them.
class AppsFlyerConversionListener {
 public:
  virtual ~AppsFlyerConversionListener() = default;

  virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace ZelkoTQAppsFlyer
