#pragma once

#include <optional>
#include <string>

#include "tq/ZelTqServerSettings.h"

namespace App {

// Where the game's backend is, for every program: the environment (BRAKKOR_SERVER_URL,
// BRAKKOR_GAME_ID, BRAKKOR_SECRET_KEY), with the URL replaced by --server when given. A URL the
// build refuses (plain HTTP to another machine in a release build, or malformed) leaves the game
// without a backend, with an error: it plays offline.
class BackendSettings {
 public:
  static ZelkoTQ::ZelTqServerSettings Resolve(const std::optional<std::string>& server);
  // Resolves and hands the result to the backend controller the scene will create.
  static void Apply(const std::optional<std::string>& server);
};

}  // namespace App
