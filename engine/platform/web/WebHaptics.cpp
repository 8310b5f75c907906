#include "engine/platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace Engine {

namespace {
// clang-format off
// Browsers without the API, or that refuse before the first gesture, are left alone.
EM_JS(void, brakkor_vibrate, (int milliseconds), {
  try {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (error) {
  }
});
// clang-format on
}  // namespace

void WebHaptics::Vibrate(int milliseconds) {
  brakkor_vibrate(milliseconds);
}

}  // namespace Engine
