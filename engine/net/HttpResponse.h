#pragma once

#include <string>

namespace Engine {

// What came back for one request. A transport failure (no connection, refused, timed out,
// cancelled) has status 0 and says why in `error`.
struct HttpResponse {
  int status = 0;
  std::string error;
  std::string body;
};

}  // namespace Engine
