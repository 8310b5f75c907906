#pragma once

#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

// Remote settings from the backend: the "settings" member of the initialize answer (the text of a
// JSON object), kept under the stored key "settings" for offline starts. When initialization waits
// for a connection or fails, the stored copy is used (or nothing: every variable keeps its default),
// and a later successful initialization still delivers fresh settings.
class ZelTqRemoteSettings : public ZelRemoteSettingsProvider {
 public:
  static constexpr const char* RemoteSettingsKey = "settings";

  ZelTqRemoteSettings();
  ~ZelTqRemoteSettings() override;

  bool HasKey(const std::string& key) override;
  int GetInt(const std::string& key, int defaultValue) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  std::string GetString(const std::string& key, std::string defaultValue) override;
  ZelkoUtils::JsonObject GetObject(const std::string& key,
                                   const ZelkoUtils::JsonObject& defaultValue) override;
  std::vector<int> GetArray(const std::string& key, const std::vector<int>& defaultValue) override;
  std::vector<float> GetArray(const std::string& key, const std::vector<float>& defaultValue) override;
  std::vector<std::string> GetArray(const std::string& key,
                                    const std::vector<std::string>& defaultValue) override;

  // The settings every reader shares: replaced as a whole, never changed in place.
  static const ZelkoUtils::JsonObject& Settings();
  static void ResetStaticState();

 private:
  void MorTqOnInitialized(const ZelTq::Parameters& parameters, const ZelTqGameSettings& gameSettings);
  void MorTqOnStatusChanged(ZelTq::InitializationStatus status);
  void InitializeOffline();
  // The value under the key, or null (with the error) while no settings are available.
  const ZelkoUtils::JsonValue* Lookup(const std::string& key);
  // The text of a JSON object, read; nullopt for anything else.
  static std::optional<ZelkoUtils::JsonObject> ReadSettings(const std::string& text);

  static inline std::shared_ptr<const ZelkoUtils::JsonObject> _settings;
  Engine::EventToken _initializedToken{};
  Engine::EventToken _statusToken{};
  bool _listeningToInitialized = false;
  bool _listeningToStatus = false;
};

}  // namespace ZelkoTQ::RemoteSettings
