#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/Multisampling.h"
#include "engine/platform/native/CurlHttpClient.h"
#include "engine/platform/native/NativeSystemInfo.h"
#include "engine/platform/native/SpawnUrlOpener.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/FrameBuilder.h"
#include "engine/runtime/Runtime.h"

struct SDL_Window;

namespace Engine {

// The desktop platform: an SDL2 window with an OpenGL ES 3 context, the engine's runtime with the
// key/value store in a file in the user's data directory, and the frame loop. Each frame it turns the
// window's events into the engine's (pointer samples, pause, focus, quit, Escape), runs the engine's
// frame, draws it in the Render phase and presents it. The window keeps the screen size the engine
// sees (Screen) equal to its drawable pixels. HTTP goes through libcurl, polled at the start of each
// frame; the device id is kept in the data directory beside the store. Sound goes to the default
// audio device (SdlAudio), topped up after every frame; the desktop has no vibration.
class SdlPlatform {
 public:
  // A 9:19.5 phone in screen points.
  static constexpr int DefaultWidth = 390;
  static constexpr int DefaultHeight = 845;
  static constexpr const char* DefaultFont = "fonts/DejaVuSans-Bold-Subset.ttf";

  struct Options {
    std::string title = "brakkor";
    int width = DefaultWidth;  // window size in screen points
    int height = DefaultHeight;
    std::string assetsDirectory;  // empty: the runtime's default
    std::string dataDirectory;    // empty: FileStorageBackend::DefaultDirectory()
    bool memoryStorage = false;   // keep the store in memory only (tests)
    // Above 0: every frame advances the clock by exactly this (screenshots and tests repeat);
    // otherwise the clock is real time.
    double fixedFrameSeconds = 0.0;
    bool vsync = true;
    bool hidden = false;
    // Shrink a window taller than the display's usable height, keeping its shape.
    bool fitDisplay = true;
    std::string font = DefaultFont;  // asset path of the UI font
    // The network counts as unreachable whatever the machine's interfaces say.
    bool offline = false;
    std::string caFile;  // HTTPS: trust this CA file instead of the system's
    // Auto: 4x unless the GL renderer is a software one.
    Multisampling::Mode multisampling = Multisampling::Mode::Auto;
    // Times each frame's drawing, waiting for the GL to finish it (benchmarks; see LastRenderTiming).
    bool timeRendering = false;
    bool audio = true;   // open the default audio device at Init (else the game is silent)
  };

  explicit SdlPlatform(Options options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window, makes the GL context and the renderer, loads the font and sizes the Screen.
  // False with the reason when there is no display or no usable GL; the runtime works without.
  bool Init(std::string* error);

  Runtime& runtime() { return *_runtime; }
  Context& context() { return _runtime->context(); }
  Scene& scene() { return _runtime->scene(); }
  FrameBuilder& frameBuilder() { return _builder; }

  // Called on Escape (and the Android back key). The app decides what it means.
  void SetEscapeHandler(std::function<void()> handler) { _escape = std::move(handler); }

  // One frame: events, the engine's frame (drawn in its Render phase), present. False once the
  // window was closed or the game asked to quit.
  bool Step();
  // Steps until quitting, or for at most maxFrames frames when above 0; then sends the quit
  // notifications. Returns the frames run.
  int Run(int maxFrames = 0);
  // Stops: OnApplicationQuit, the final save. Called by Run and by the destructor, once.
  void Quit();

  // The next Step keeps a copy of the frame it draws (before presenting it).
  void CaptureNextFrame() { _captureNext = true; }
  struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
  };
  const Capture& LastCapture() const { return _capture; }
  bool SaveCapture(const std::string& path, std::string* error) const;

  int PixelWidth() const { return _pixelWidth; }
  int PixelHeight() const { return _pixelHeight; }
  // Samples the renderer draws with (0: no multisampling), known after Init.
  int Samples() const { return _gl.Samples(); }
  // With Options::timeRendering, the last drawn frame: building it from the scene, and the GL calls
  // until the GL finished them, in seconds.
  struct RenderTiming {
    double buildSeconds = 0.0;
    double drawSeconds = 0.0;    // issuing the GL calls
    double finishSeconds = 0.0;  // then waiting for the GL to carry them out
  };
  const RenderTiming& LastRenderTiming() const { return _renderTiming; }
  SDL_Window* Window() const { return _window; }

 private:
  void PollEvents();
  void UpdateSizes();
  // Puts the screen back to the drawable size when the game asked for another.
  void KeepDrawableResolution();
  void Draw();
  void SetPaused(bool paused);
  double Now();

  Options _options;
  std::unique_ptr<Runtime> _runtime;
  std::unique_ptr<NativeSystemInfo> _systemInfo;
  std::unique_ptr<CurlHttpClient> _http;
  std::unique_ptr<SdlAudio> _audio;
  SpawnUrlOpener _urls;
  FrameBuilder _builder;
  GlRenderer _gl;
  SdlInput _input;
  SDL_Window* _window = nullptr;
  void* _glContext = nullptr;
  uint64_t _renderHook = 0;
  std::function<void()> _escape;
  int _pixelWidth = 0, _pixelHeight = 0;
  bool _closed = false;
  bool _quit = false;
  bool _paused = false;
  bool _captureNext = false;
  Capture _capture;
  uint64_t _startCounter = 0;
  double _fixedNow = 0.0;
  double _lastFrame = 0.0;
  bool _vsync = false;
  RenderTiming _renderTiming;
  int _vsyncCount = 1;  // the application's wish last applied
  bool _resolutionKeptNoted = false;
};

}  // namespace Engine
