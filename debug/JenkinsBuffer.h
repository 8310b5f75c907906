#pragma once

#include <string>

// What the build pipeline writes into the program: the job, its build number and parameters.
class JenkinsBuffer {
 public:
  static inline const std::string ItemName = "BrakkorAndroid";
  static inline const std::string BuildNumber = "83";
  static inline const std::string BuildParameters =
      "Is Debug Mode: false,Is Log Mode: false,Is Local Mode: false,Is App Bundle: True";
};
