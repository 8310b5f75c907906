#pragma once

#include <string>

namespace Engine {

enum class RuntimePlatform { Headless, Desktop, Web };

// What Application reports, one per context (Context::App()).
struct ApplicationState {
  RuntimePlatform platform = RuntimePlatform::Headless;
  std::string version = "0.1.0";
  int targetFrameRate = -1;
  // Display refreshes to wait for between frames; 0 turns vertical sync off.
  int vSyncCount = 1;
};

// Static view of the running application: the current context's ApplicationState (with no context
// current, a process-wide one that a new context's StaticFacades reset puts back to the defaults).
class Application {
 public:
  // Asks the platform to end the loop after this frame (OnApplicationQuit runs then).
  static void Quit();
  static bool IsQuitting();
  static RuntimePlatform Platform() { return State().platform; }
  static void SetPlatform(RuntimePlatform platform) { State().platform = platform; }
  static std::string Version() { return State().version; }
  static void SetVersion(std::string version) { State().version = std::move(version); }
  // A wish the platform honours where it can; -1 means the platform's default.
  static int TargetFrameRate() { return State().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
  static int VSyncCount() { return State().vSyncCount; }
  static void SetVSyncCount(int count) { State().vSyncCount = count; }

 private:
  static ApplicationState& State();
};

}  // namespace Engine
