/*
 * Decides which backend address, game id and secret key are used, and judges whether an address is
 * acceptable. Current() hands out one process-wide value: the one SetCurrent placed there, else
 * one read from the environment on first use and then kept. CheckUrl is a separate step, as
 * FromEnvironment stores the URL just as it was read.
 */
#include "tq/ZelTqServerSettings.h"

#include <cstdlib>

#include "engine/log/Debug.h"
#include "engine/text/NumberParser.h"

namespace ZelkoTQ {
namespace {

std::optional<ZelTqServerSettings>& Stored() {
  static std::optional<ZelTqServerSettings> settings;
  return settings;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

ZelTqServerSettings ZelTqServerSettings::FromEnvironment(const std::function<const char*(const char*)>& get) {
  auto read = [&get](const char* name) -> const char* { return get ? get(name) : std::getenv(name); };
  ZelTqServerSettings settings;
  if (const char* url = read("BRAKKOR_SERVER_URL"); url != nullptr && url[0] != '\0') settings.url = url;
  if (const char* id = read("BRAKKOR_GAME_ID"); id != nullptr && id[0] != '\0') {
    // An id that does not parse, or is zero or negative, leaves gameId at 0.
    const std::optional<int32_t> parsed = Engine::NumberParser::ParseInt32(id);
    if (parsed && *parsed > 0) {
      settings.gameId = *parsed;
    } else {
      Engine::Debug::LogError("[ZelTq] BRAKKOR_GAME_ID is not a positive number; the backend is not used");
    }
  }
  if (const char* key = read("BRAKKOR_SECRET_KEY"); key != nullptr) settings.secretKey = key;
  return settings;
}

std::optional<std::string> ZelTqServerSettings::CheckUrl(const std::string& url, bool allowPlainHttp) {
  const bool https = StartsWith(url, "https://");
  if (!https && !StartsWith(url, "http://")) return "the URL must start with http:// or https://";
  const std::string rest = url.substr(https ? 8 : 7);
  if (rest.find_first_of("?#") != std::string::npos) return "the URL must not carry a query or a fragment";
  const std::string authority = rest.substr(0, rest.find('/'));
  if (authority.empty()) return "the URL has no host";
  if (authority.find('@') != std::string::npos) return "the URL must not carry credentials";
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
      return "the URL has spaces or control characters";
  std::string host = authority;
  // An IPv6 host has colons of its own, so "[::1]:8420" is cut after the bracket.
  if (host[0] == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  const bool loopback = host == "127.0.0.1" || host == "localhost" || host == "[::1]";
  if (!https && !allowPlainHttp && !loopback) return "plain HTTP is only for this machine; use https://";
  return std::nullopt;
}

bool ZelTqServerSettings::PlainHttpAllowed() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

const ZelTqServerSettings& ZelTqServerSettings::Current() {
  if (!Stored()) Stored() = FromEnvironment();
  return *Stored();
}

// Passing nullopt makes the next Current() read the environment again. References from Current()
// must not be kept across this call.
void ZelTqServerSettings::SetCurrent(std::optional<ZelTqServerSettings> settings) {
  Stored() = std::move(settings);
}

}  // namespace ZelkoTQ
