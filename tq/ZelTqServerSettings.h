#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ZelkoTQ {

// Where the backend is and who the game is to it: the base URL, the game id and the secret key.
// Nothing of it is built in except a development URL on this machine; the values come from the
// environment (BRAKKOR_SERVER_URL, BRAKKOR_GAME_ID, BRAKKOR_SECRET_KEY) or the program's options.
// Without a game id the client does not start and the game plays offline.
struct ZelTqServerSettings {
  static constexpr const char* DevelopmentUrl = "http://127.0.0.1:8420/tracker";

  std::string url = DevelopmentUrl;
  int gameId = 0;
  std::string secretKey;

  // Reads the environment through `get` (getenv by default). A malformed game id is ignored with an
  // error.
  static ZelTqServerSettings FromEnvironment(const std::function<const char*(const char*)>& get = {});

  // Empty when the URL may be used, else why not: it must be http(s)://host[:port][/path] without
  // query, fragment or credentials, and, when plain HTTP is not allowed, https unless the host is
  // this machine (127.0.0.1, ::1 or localhost).
  static std::optional<std::string> CheckUrl(const std::string& url, bool allowPlainHttp);
  // Release builds refuse plain HTTP to another machine.
  static bool PlainHttpAllowed();

  // The settings the backend controller takes when the scene makes it: those set by the program, else
  // the environment's.
  static const ZelTqServerSettings& Current();
  static void SetCurrent(std::optional<ZelTqServerSettings> settings);
};

}  // namespace ZelkoTQ
