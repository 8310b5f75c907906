/*
 * Reads the backend settings from the environment and lets a given server replace their URL. The
 * check comes after that, so it covers the URL from either source.
 */
#include "app/scene/BackendSettings.h"

#include "engine/log/Debug.h"

namespace App {

ZelkoTQ::ZelTqServerSettings BackendSettings::Resolve(const std::optional<std::string>& server) {
  ZelkoTQ::ZelTqServerSettings settings = ZelkoTQ::ZelTqServerSettings::FromEnvironment();
  if (server) settings.url = *server;
  if (auto refused = ZelkoTQ::ZelTqServerSettings::CheckUrl(
          settings.url, ZelkoTQ::ZelTqServerSettings::PlainHttpAllowed())) {
    Engine::Debug::LogError("backend: " + *refused + " (" + settings.url + "); the game plays offline");
    // Only the game id is cleared; the refused URL stays in the result.
    settings.gameId = 0;
  }
  return settings;
}

void BackendSettings::Apply(const std::optional<std::string>& server) {
  ZelkoTQ::ZelTqServerSettings::SetCurrent(Resolve(server));
}

}  // namespace App
