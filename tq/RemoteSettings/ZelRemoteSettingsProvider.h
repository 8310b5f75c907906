#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "utils/JsonObject.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ::RemoteSettings {

// Where remote settings come from, and when they are ready: initialization completes after settings
// arrive, or after the provider fell back to what it had because the backend cannot be reached.
class ZelRemoteSettingsProvider {
 public:
  ZelRemoteSettingsProvider();
  virtual ~ZelRemoteSettingsProvider() = default;
  ZelRemoteSettingsProvider(const ZelRemoteSettingsProvider&) = delete;
  ZelRemoteSettingsProvider& operator=(const ZelRemoteSettingsProvider&) = delete;

  bool IsInitialized = false;
  bool IsRemoteSettingsReceived = false;
  Engine::Event<bool> Initialized;
  Engine::Event<bool> RemoteSettingsReceived;

  // Runs the action now when initialized, otherwise once when Initialized is next raised.
  void DoAfterInitialized(std::function<void()> action);

  virtual bool HasKey(const std::string& key) = 0;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual std::string GetString(const std::string& key, std::string defaultValue) = 0;
  virtual ZelkoUtils::JsonObject GetObject(const std::string& key,
                                           const ZelkoUtils::JsonObject& defaultValue) = 0;
  // The elements of a JSON list that convert to the element type; the default when none do.
  virtual std::vector<int> GetArray(const std::string& key, const std::vector<int>& defaultValue) = 0;
  virtual std::vector<float> GetArray(const std::string& key, const std::vector<float>& defaultValue) = 0;
  virtual std::vector<std::string> GetArray(const std::string& key,
                                            const std::vector<std::string>& defaultValue) = 0;

 protected:
  // Settings are (or are not) available: raises RemoteSettingsReceived at once, then, one physics
  // step of game time later, marks the provider initialized and raises Initialized. A second call
  // before that step replaces the first's wait.
  void SetRemoteSettingsReceived(bool isSuccess);

  ZelkoLog::ZelLog Log{"ZelRemoteSettingsProvider", ZelkoLog::DebugLevels::Info};

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ZelkoTQ::RemoteSettings
