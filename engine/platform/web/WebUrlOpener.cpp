#include "engine/platform/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

namespace Engine {

namespace {
// clang-format off
EM_JS(int, brakkor_open_url, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on
}  // namespace

bool WebUrlOpener::OpenUrl(const std::string& url) {
  // With noopener the browser hands back no window, so success is that the call went through.
  return brakkor_open_url(url.c_str()) != 0;
}

}  // namespace Engine
