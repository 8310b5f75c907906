#pragma once

#include <string>

namespace Engine {

// How a platform opens an address outside the game (the browser, the mail program).
class UrlOpenerProvider {
 public:
  virtual ~UrlOpenerProvider() = default;

  // Hands the address to the system; false when that could not be started. Only addresses that
  // passed UrlOpener::IsAllowed reach it.
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace Engine
