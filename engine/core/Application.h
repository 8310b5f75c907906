#pragma once

#include <string>

namespace Engine {

enum class RuntimePlatform { Headless, Desktop, Web };

// Static view of the running application.
class Application {
 public:
  // Asks the platform to end the loop after this frame (OnApplicationQuit runs then).
  static void Quit();
  static bool IsQuitting();
  static RuntimePlatform Platform() { return _platform; }
  static void SetPlatform(RuntimePlatform platform) { _platform = platform; }
  static std::string Version() { return _version; }
  static void SetVersion(std::string version) { _version = std::move(version); }
  // A wish the platform honours where it can; -1 means the platform's default.
  static int TargetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

 private:
  static inline RuntimePlatform _platform = RuntimePlatform::Headless;
  static inline std::string _version = "0.1.0";
  static inline int _targetFrameRate = -1;
};

}  // namespace Engine
