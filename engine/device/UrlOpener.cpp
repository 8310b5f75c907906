/*
 * Checks an address and then hands it to the bound provider. Open runs IsAllowed before it looks
 * at the provider, so a refused address is logged as refused even while nothing is bound. The
 * provider pointer is shared by the whole program and is not owned here.
 */
#include "engine/device/UrlOpener.h"

#include <cctype>
#include <cstring>

#include "engine/device/UrlOpenerProvider.h"
#include "engine/log/Debug.h"

namespace Engine {
namespace {

UrlOpenerProvider* g_opener = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// RFC 3986's unreserved and reserved characters and '%', less the quote: nothing an HTML attribute
// or a command line could read as something else.
bool AddressCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // strchr also finds the terminating zero of the set, so a '\0' inside the address has to be
  // ruled out first.
  return c != '\0' && std::strchr("-._~:/?#[]@!$&()*+,;=%", c) != nullptr;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > MaxLength) return false;
  for (char c : url)
    if (!AddressCharacter(c)) return false;
  if (StartsWithNoCase(url, "https://")) {
    const std::string_view rest = url.substr(8);
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, end);
    // User information ends at the last '@': "user@host:80/x" leaves "host:80", while "user@/x"
    // leaves an empty host and is refused below.
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (host.empty() || host.front() == ':' || host.front() == '.') return false;
    return true;
  }
  if (StartsWithNoCase(url, "mailto:")) {
    const std::string_view address = url.substr(7);
    const std::size_t at = address.find('@');
    // Needs text on both sides of the '@': "a@b" passes, "@b", "a@" and "a@?subject=x" do not.
    return at != std::string_view::npos && at > 0 && at + 1 < address.size() && address[at + 1] != '?';
  }
  return false;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Debug::LogError("UrlOpener: refused to open '" + url.substr(0, 200) +
                    "': only https and mailto addresses are opened");
    return false;
  }
  if (g_opener == nullptr) {
    Debug::LogError("UrlOpener: this platform cannot open addresses: " + url);
    return false;
  }
  if (!g_opener->OpenUrl(url)) {
    Debug::LogError("UrlOpener: the platform could not open " + url);
    return false;
  }
  return true;
}

void UrlOpener::Bind(UrlOpenerProvider* provider) {
  g_opener = provider;
}

UrlOpenerProvider* UrlOpener::Bound() {
  return g_opener;
}

}  // namespace Engine
