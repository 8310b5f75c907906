#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/Multisampling.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebHttp.h"
#include "engine/platform/web/WebInput.h"
#include "engine/platform/web/WebSystemInfo.h"
#include "engine/platform/web/WebUrlOpener.h"
#include "engine/render/FrameBuilder.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

// The browser platform: a WebGL2 context on the page's canvas, the engine's runtime with the key/value
// store in local storage, and the frame loop on requestAnimationFrame. The canvas's drawing buffer
// follows its CSS size times the device pixel ratio (capped, see Options), and the engine's Screen
// follows the buffer.
// Touches and the mouse become pointer samples (the page's default gestures are suppressed on the
// canvas); a hidden page pauses the game and a blurred one loses focus. Engine log lines go to the
// browser console (errors as console errors). Sound plays through Web Audio from the page's first
// gesture on; hits vibrate where the device can.
class WebPlatform {
 public:
  static constexpr const char* DefaultFont = "fonts/DejaVuSans-Bold-Subset.ttf";

  struct Options {
    std::string canvas = "#canvas";           // CSS selector of the canvas
    std::string assetsDirectory = "/assets";  // where the preloaded content sits in the virtual file system
    std::string storageKey = "brakkor.prefs";
    bool memoryStorage = false;      // keep the store in memory only
    std::string font = DefaultFont;  // asset path of the UI font
    // Drawing-buffer pixels per CSS pixel at most: beyond 2 a phone's GPU fills twice the pixels or
    // more for a sharpness nobody sees, and drops frames.
    double maxPixelRatio = 2.0;
    // Auto: the page's ?msaa=auto|on|off, else 4x unless the browser draws WebGL in software.
    Multisampling::Mode multisampling = Multisampling::Mode::Auto;
    // Times each frame's drawing, waiting for WebGL to finish it (benchmarks; see RenderTimings).
    bool timeRendering = false;
  };
  // With Options::timeRendering, each drawn frame (the first MaxRenderTimings): building it from the
  // scene, issuing the WebGL calls, and waiting until WebGL carried them out, in seconds.
  struct RenderTiming {
    double buildSeconds = 0.0;
    double drawSeconds = 0.0;    // issuing the GL calls
    double finishSeconds = 0.0;  // then waiting for the GL to carry them out
  };
  static constexpr size_t MaxRenderTimings = 36000;

  explicit WebPlatform(Options options);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Makes the WebGL2 context and the renderer, loads the font, sizes the canvas and listens to the
  // page's events. False with the reason when the browser has no WebGL2; the runtime works without.
  bool Init(std::string* error);

  Runtime& runtime() { return *_runtime; }
  Context& context() { return _runtime->context(); }
  Scene& scene() { return _runtime->scene(); }
  FrameBuilder& frameBuilder() { return _builder; }
  // HTTP through the browser; its answers are handed out at the start of each frame.
  WebHttp& http() { return _http; }
  // The device as the page sees it (bound as the engine's SystemInfo while this platform runs).
  WebSystemInfo& systemInfo() { return _systemInfo; }

  // Hands the frame loop to the browser: Step on every animation frame. Does not return to the
  // caller (its stack is given up), so everything the game needs must live on the heap.
  [[noreturn]] void Run();
  // One frame at the page's clock: resize, HTTP answers, the engine's frame (drawn in its Render phase).
  void Step();

  // The canvas on the page (CSS pixels) and its drawing buffer (pixels).
  double CssWidth() const { return _cssWidth; }
  double CssHeight() const { return _cssHeight; }
  int PixelWidth() const { return _pixelWidth; }
  const std::vector<RenderTiming>& RenderTimings() const { return _renderTimings; }
  int PixelHeight() const { return _pixelHeight; }
  bool Paused() const { return _paused; }

 private:
  friend struct WebEvents;

  void Listen();
  void UpdateSizes();
  void CancelPresses();
  void SetPaused(bool paused);
  void Draw();

  Options _options;
  // Set before the runtime exists, so that its start-up lines (the store's) reach the console too.
  Debug::Sink _previousSink;
  std::unique_ptr<Runtime> _runtime;
  FrameBuilder _builder;
  GlRenderer _gl;
  WebInput _input;
  WebHttp _http;
  WebSystemInfo _systemInfo;
  WebAudio _audio;
  WebHaptics _haptics;
  WebUrlOpener _urls;
  int _glContext = 0;
  uint64_t _renderHook = 0;
  double _startMs = 0.0;
  double _cssWidth = 0.0, _cssHeight = 0.0;
  double _canvasLeft = 0.0, _canvasTop = 0.0;
  int _pixelWidth = 0, _pixelHeight = 0;
  bool _paused = false;
  bool _resolutionKeptNoted = false;
  bool _quit = false;
  std::vector<RenderTiming> _renderTimings;
};

}  // namespace Engine
