#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/boot/GameBoot.h"
#include "app/scene/BackendSettings.h"
#include "app/web/GameStateProbe.h"
#include "engine/platform/web/WebPlatform.h"

namespace {

// The browser keeps calling into the game after main has given up its stack.
std::unique_ptr<Engine::WebPlatform> platform;
App::GameBoot boot;
std::string lastState;
std::uint64_t firstFrameHook = 0;

}  // namespace

// The test hook's answer: the game's state as JSON (see GameStateProbe). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brakkor_game_state() {
  if (!platform) return "{}";
  App::GameStateProbe::Mapping mapping;
  mapping.cssWidth = platform->CssWidth();
  mapping.cssHeight = platform->CssHeight();
  mapping.pixelWidth = platform->PixelWidth();
  mapping.pixelHeight = platform->PixelHeight();
  lastState = App::GameStateProbe::State(mapping);
  return lastState.c_str();
}

// The timed frames (with ?timing=1) as JSON: [[build ms, draw ms, finish ms], ...]. Valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brakkor_render_timings() {
  lastState = "[";
  if (platform) {
    char entry[96];
    for (const auto& timing : platform->RenderTimings()) {
      std::snprintf(entry, sizeof(entry), "%s[%.3f,%.3f,%.3f]", lastState.size() > 1 ? "," : "",
                    timing.buildSeconds * 1e3, timing.drawSeconds * 1e3, timing.finishSeconds * 1e3);
      lastState += entry;
    }
  }
  lastState += "]";
  return lastState.c_str();
}

// clang-format off
// window.game: read-only (frozen, and it only reads); the page learns that the game runs.
EM_JS(void, brakkor_publish_hook, (), {
  var game = Object.freeze({
    state: function() { return JSON.parse(UTF8ToString(_brakkor_game_state())); },
    renderTimings: function() { return JSON.parse(UTF8ToString(_brakkor_render_timings())); }
  });
  Object.defineProperty(window, "game", { value: game, writable: false, configurable: false });
  if (typeof window.onGameStarted === "function") window.onGameStarted();
});

// Moments of the start, for the load-time benchmark: performance entries "brakkor-main" (main runs),
// "brakkor-platform" (the GL and the font are up), "brakkor-boot" (the scene is built) and
// "brakkor-first-frame" (the first frame is drawn).
EM_JS(void, brakkor_mark, (const char* name), {
  if (typeof performance.mark === "function") performance.mark(UTF8ToString(name));
});

// The page's ?timing=1: the renderer times every frame (the render benchmark, web-render-frame.js).
EM_JS(int, brakkor_page_times_rendering, (), {
  try { return new URLSearchParams(location.search).get("timing") === "1" ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(void, brakkor_show_failure, (const char* text), {
  if (typeof window.onGameFailed === "function") window.onGameFailed(UTF8ToString(text));
});
// clang-format on

// clang-format off
// The page's backend settings (window.brakkorBackend: url, gameId, secretKey), one at a time as a
// malloc'd UTF-8 text; empty when the page gives none. The URL defaults to the page's own origin.
EM_JS(char*, brakkor_backend_setting, (int which), {
  var answer = "";
  try {
    var settings = window.brakkorBackend || {};
    if (which === 0) answer = String(settings.url || (location.origin + "/tracker"));
    if (which === 1) answer = settings.gameId === undefined ? "" : String(settings.gameId);
    if (which === 2) answer = settings.secretKey === undefined ? "" : String(settings.secretKey);
  } catch (e) {
    answer = "";
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});
// clang-format on

namespace {

std::string BackendSetting(int which) {
  char* text = brakkor_backend_setting(which);
  if (text == nullptr) return {};
  std::string value(text);
  std::free(text);
  return value;
}

// Without a game id from the page the game plays offline, as it does everywhere.
void ApplyBackendSettings() {
  setenv("BRAKKOR_SERVER_URL", BackendSetting(0).c_str(), 1);
  const std::string gameId = BackendSetting(1);
  if (!gameId.empty()) setenv("BRAKKOR_GAME_ID", gameId.c_str(), 1);
  const std::string secretKey = BackendSetting(2);
  if (!secretKey.empty()) setenv("BRAKKOR_SECRET_KEY", secretKey.c_str(), 1);
  App::BackendSettings::Apply(std::nullopt);
}

}  // namespace

// The game in a browser page: the page's canvas, touch and mouse; content preloaded under /assets.
int main() {
  brakkor_mark("brakkor-main");
  App::GameBoot::SeedRandom(std::nullopt);
  Engine::WebPlatform::Options options;
  options.timeRendering = brakkor_page_times_rendering() != 0;
  platform = std::make_unique<Engine::WebPlatform>(std::move(options));
  std::string error;
  if (!platform->Init(&error)) {
    std::fprintf(stderr, "brakkor: %s\n", error.c_str());
    brakkor_show_failure(error.c_str());
    return 1;
  }
  brakkor_mark("brakkor-platform");
  ApplyBackendSettings();
  boot.Boot(*platform);
  brakkor_mark("brakkor-boot");
  // Added after the platform's own render hook, so it runs once the frame is drawn.
  firstFrameHook = platform->context().AddHook(Engine::FramePhase::Render, [] {
    brakkor_mark("brakkor-first-frame");
    platform->context().RemoveHook(firstFrameHook);
  });
  brakkor_publish_hook();
  platform->Run();
}
