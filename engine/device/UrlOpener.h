#pragma once

#include <string>
#include <string_view>

namespace Engine {

class UrlOpenerProvider;

// Opens web and mail addresses outside the game through the platform's provider. Addresses come
// from authored texts and from the backend, so only plain https and mailto addresses are handed on:
// javascript:, data:, file:, plain http and anything with spaces, quotes, control or non-ASCII
// characters are refused with an error.
class UrlOpener {
 public:
  static constexpr std::size_t MaxLength = 2048;

  UrlOpener() = delete;

  // "https://host[...]" with a host, or "mailto:address"; schemes in any case; printable ASCII of
  // the address grammar only, at most MaxLength characters.
  static bool IsAllowed(std::string_view url);
  // False (with an error) when refused, when no provider is bound, or when the platform failed.
  static bool Open(const std::string& url);

  // The platform binds its provider while it runs; Bind(nullptr) unbinds.
  static void Bind(UrlOpenerProvider* provider);
  static UrlOpenerProvider* Bound();
};

}  // namespace Engine
