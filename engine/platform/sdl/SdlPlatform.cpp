#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/SystemInfoProvider.h"
#include "engine/log/Debug.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/gl/Multisampling.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/storage/SdkCalls.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Screen.h"

#if defined(__SANITIZE_ADDRESS__)
// Leak checking in sanitizer builds: what the system's GL driver and SDL's GL loader keep until the
// process ends is theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libSDL2-2.0.so\n";
}
#endif

namespace Engine {

namespace {

std::string DataDirectory(const SdlPlatform::Options& options) {
  if (options.memoryStorage) return {};
  return options.dataDirectory.empty() ? FileStorageBackend::DefaultDirectory() : options.dataDirectory;
}

Runtime::Options RuntimeOptions(const SdlPlatform::Options& options) {
  Runtime::Options runtime;
  runtime.assetsDirectory = options.assetsDirectory;
  runtime.platform = RuntimePlatform::Desktop;
  if (!options.memoryStorage) {
    std::string directory = DataDirectory(options);
    if (directory.empty()) {
      Debug::LogWarning("SdlPlatform: no data directory (HOME is not set): progress is kept in memory only");
    } else {
      runtime.storage = std::make_unique<FileStorageBackend>(directory);
      runtime.sdkCalls = std::make_unique<JsonLinesFile>(directory + "/" + std::string(SdkCalls::FileName));
    }
  }
  return runtime;
}

// Window and context attributes. The window's own buffer is never multisampled: the renderer draws into
// a multisampled buffer of its own when the setting and the GL_RENDERER ask for it (Multisampling).
void SetAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_F1:
      return Key::F1;
    default:
      return Key::Other;
  }
}

}  // namespace

SdlPlatform::SdlPlatform(Options options)
    : _options(std::move(options)),
      _runtime(std::make_unique<Runtime>(RuntimeOptions(_options))),
      _systemInfo(std::make_unique<NativeSystemInfo>(DataDirectory(_options))) {
  if (_options.offline) _systemInfo->SetReachability(NetworkReachability::NotReachable);
  CurlHttpClient::Options httpOptions;
  httpOptions.caFile = _options.caFile;
  // A fixed frame length may run ahead of the wall clock; answers must not time out in no time.
  if (_options.fixedFrameSeconds > 0.0) httpOptions.pacing = CurlHttpClient::Pacing::FollowWallClock;
  _http = std::make_unique<CurlHttpClient>(std::move(httpOptions),
                                           [this] { return context().Clock().RealtimeSinceStartup(); });
  NativeServices::Attach(context(), *_http, *_systemInfo, _urls);
  _audio = std::make_unique<SdlAudio>();
  SdlAudio* audio = _audio.get();
  context().AddBinding(
      [audio] {
        if (Audio::Output() != audio) Audio::Bind(audio);
      },
      [] {});
}

SdlPlatform::~SdlPlatform() {
  Quit();
  if (_renderHook && _runtime) _runtime->context().RemoveHook(_renderHook);
  if (_glContext) {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_glContext));
    _gl.Shutdown();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
  }
  if (_window) SDL_DestroyWindow(_window);
  NativeServices::Detach(_http.get(), _systemInfo.get(), &_urls);
  // The audio output goes after the runtime; nothing torn down with it may reach the output then.
  if (Context::Current() == &context()) Audio::Bind(nullptr);
  _http.reset();
  _runtime.reset();
  // SDL's video stays up (see Init): quitting it would unload the GL library.
}

bool SdlPlatform::Init(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (_window) return true;
  // Mouse events that SDL makes from touches are ignored by SdlInput; no touches from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL could not start its video: ") + SDL_GetError());
  // SDL's video and the GL library stay loaded for the rest of the process (SDL would unload the
  // library with the last window): Mesa's drivers do not free their memory when unloaded, and a
  // second window in the same process starts faster.
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLoaded;

  int width = std::max(_options.width, 64), height = std::max(_options.height, 64);
  // Keep the portrait window on the screen.
  SDL_Rect usable;
  if (_options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
      height > usable.h * 92 / 100) {
    float scale = static_cast<float>(usable.h) * 0.92f / static_cast<float>(height);
    width = std::max(64, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(64, static_cast<int>(static_cast<float>(height) * scale));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (_options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SetAttributes();
  _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (_window) _glContext = SDL_GL_CreateContext(_window);
  if (!_window || !_glContext) return fail(std::string("no OpenGL ES 3 window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_glContext));
  _vsync = _options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!_options.vsync) SDL_GL_SetSwapInterval(0);

  std::string glError;
  if (!_gl.Init(&glError)) return fail("the renderer cannot run on this GL: " + glError);
  const std::string renderer = _gl.RendererName();
  _gl.SetSamples(Multisampling::SamplesFor(_options.multisampling, renderer));
  Debug::Log("SdlPlatform: " + renderer + ", multisampling " +
             (_gl.Samples() > 1 ? std::to_string(_gl.Samples()) + "x" : std::string("off")) + " (" +
             Multisampling::Name(_options.multisampling) + ")");

  if (auto font = _runtime->resources().LoadText(_options.font)) {
    _builder.Font().Load(std::move(*font));
  } else {
    Debug::LogError("SdlPlatform: no UI font at '" + _options.font + "': text is not drawn");
  }

  if (_options.audio) _audio->Open();
  UpdateSizes();
  _renderHook = _runtime->context().AddHook(FramePhase::Render, [this] { Draw(); });
  _startCounter = SDL_GetPerformanceCounter();
  return true;
}

void SdlPlatform::UpdateSizes() {
  if (!_window) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
  if (_pixelWidth <= 0 || _pixelHeight <= 0) return;  // minimized
  _input.SetSizes(ww, wh, _pixelWidth, _pixelHeight);
  Screen::SetResolution(_pixelWidth, _pixelHeight);
  float dpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(_window);
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f && ww > 0)
    Screen::SetDpi(dpi * static_cast<float>(_pixelWidth) / static_cast<float>(ww));
}

void SdlPlatform::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  _runtime->Pause(paused);
}

void SdlPlatform::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        _closed = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(false);
            UpdateSizes();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            _runtime->Focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press cannot finish in a window that lost the pointer.
            while (auto cancel = _input.CancelPress()) PointerInput::Push(*cancel);
            _runtime->Focus(false);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat && _escape)
          _escape();
        if (!e.key.repeat || e.key.keysym.sym == SDLK_BACKSPACE)
          KeyboardInput::PressKey(KeyOf(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        KeyboardInput::EnterText(e.text.text);
        break;
      default:
        if (auto sample = _input.Translate(e)) {
          // Keep receiving the mouse while the button is held outside the window.
          if (sample->kind == PointerKind::Mouse && sample->phase != PointerPhase::Move)
            SDL_CaptureMouse(_input.MouseDown() ? SDL_TRUE : SDL_FALSE);
          PointerInput::Push(*sample);
        }
        break;
    }
  }
}

double SdlPlatform::Now() {
  if (_options.fixedFrameSeconds > 0.0) return _fixedNow += _options.fixedFrameSeconds;
  return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Draw() {
  if (!_window || _pixelWidth <= 0 || _pixelHeight <= 0) return;
  if (!_options.timeRendering) {
    _gl.Draw(_builder.Build(_runtime->scene(), _pixelWidth, _pixelHeight), _builder.Font());
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const RenderFrame& frame = _builder.Build(_runtime->scene(), _pixelWidth, _pixelHeight);
  const Clock::time_point built = Clock::now();
  _gl.Draw(frame, _builder.Font());
  const Clock::time_point drawn = Clock::now();
  _gl.Finish();
  _renderTiming.buildSeconds = std::chrono::duration<double>(built - start).count();
  _renderTiming.drawSeconds = std::chrono::duration<double>(drawn - built).count();
  _renderTiming.finishSeconds = std::chrono::duration<double>(Clock::now() - drawn).count();
}

void SdlPlatform::KeepDrawableResolution() {
  if (!_window || _pixelWidth <= 0 || _pixelHeight <= 0) return;
  if (Screen::Width() == _pixelWidth && Screen::Height() == _pixelHeight) return;
  // A lower resolution asked for by the game (quality tuning) is not one this window draws at: the
  // screen stays the window's size, so layout, input and the pixels drawn keep agreeing.
  if (!_resolutionKeptNoted) {
    Debug::Log("SdlPlatform: drawing stays at the window's " + std::to_string(_pixelWidth) + "x" +
               std::to_string(_pixelHeight) + " (asked for " + std::to_string(Screen::Width()) + "x" +
               std::to_string(Screen::Height()) + ")");
    _resolutionKeptNoted = true;
  }
  Screen::SetResolution(_pixelWidth, _pixelHeight);
}

bool SdlPlatform::Step() {
  if (_quit) return false;
  if (_window) PollEvents();
  if (_closed || _runtime->QuitRequested()) return false;
  if (_paused && _options.fixedFrameSeconds <= 0.0) {
    // Hidden: no frames, as on a phone in the background; wait for the window to come back.
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
  }
  KeepDrawableResolution();
  _runtime->RunFrame(Now());
  _audio->Pump(context().Clock().UnscaledDeltaTime());
  if (_window) {
    if (_captureNext) {
      _captureNext = false;
      _capture.width = _pixelWidth;
      _capture.height = _pixelHeight;
      _gl.ReadPixels(_pixelWidth, _pixelHeight, _capture.rgba);
    }
    // Vertical sync follows the application's wish, so tuning can turn it off (asked once per change).
    if (Application::VSyncCount() != _vsyncCount) {
      _vsyncCount = Application::VSyncCount();
      const bool wanted = _options.vsync && _vsyncCount > 0;
      _vsync = SDL_GL_SetSwapInterval(wanted ? 1 : 0) == 0 && wanted;
    }
    SDL_GL_SwapWindow(_window);
  }
  // Without vsync (or when the driver ignores it) keep to the wished frame rate, 60 by default.
  if (_options.fixedFrameSeconds <= 0.0 && !_vsync) {
    int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    double next = _lastFrame + 1.0 / fps;
    double now = Now();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
    _lastFrame = std::max(next, now);
  }
  return !_closed && !_runtime->QuitRequested();
}

int SdlPlatform::Run(int maxFrames) {
  int frames = 0;
  while ((maxFrames <= 0 || frames < maxFrames) && Step()) ++frames;
  Quit();
  return frames;
}

void SdlPlatform::Quit() {
  if (_quit || !_runtime) return;
  _quit = true;
  _runtime->Quit();
}

bool SdlPlatform::SaveCapture(const std::string& path, std::string* error) const {
  return PngWriter::Write(path, _capture.width, _capture.height, _capture.rgba, error);
}

}  // namespace Engine
