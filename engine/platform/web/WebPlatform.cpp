#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/device/Haptics.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/UrlOpener.h"
#include "engine/log/Debug.h"
#include "engine/net/Http.h"
#include "engine/platform/web/ConsoleRecordSink.h"
#include "engine/platform/web/LocalStorageBackend.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {

// clang-format off
EM_JS(void, brakkor_console, (int type, const char* text, int length), {
  var line = UTF8ToString(text, length);
  if (type == 2) console.error(line); else if (type == 1) console.warn(line); else console.log(line);
});

// The canvas's offset on the page, so that positions of events caught on the window line up with it.
EM_JS(void, brakkor_canvas_offset, (const char* selector, double* left, double* top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
  HEAPF64[left >> 3] = rect.left;
  HEAPF64[top >> 3] = rect.top;
});
EM_JS(void, brakkor_reload, (), { window.location.reload(); });

// The renderer behind WebGL: its unmasked name where the browser tells it (GL_RENDERER is masked).
EM_JS(char*, brakkor_webgl_renderer, (), {
  var name = "";
  try {
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER) || "");
  } catch (e) {}
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

// The page's ?msaa= value, or an empty text.
EM_JS(char*, brakkor_page_msaa, (), {
  var value = "";
  try { value = new URLSearchParams(location.search).get("msaa") || ""; } catch (e) {}
  var size = lengthBytesUTF8(value) + 1;
  var text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});
// clang-format on

// Takes a text made by one of the functions above.
std::string TakeText(char* text) {
  std::string value = text ? text : "";
  std::free(text);
  return value;
}

Runtime::Options RuntimeOptions(const WebPlatform::Options& options) {
  Runtime::Options runtime;
  runtime.assetsDirectory = options.assetsDirectory;
  runtime.platform = RuntimePlatform::Web;
  if (!options.memoryStorage) runtime.storage = std::make_unique<LocalStorageBackend>(options.storageKey);
  runtime.sdkCalls = std::make_unique<ConsoleRecordSink>("[sdk-call]");
  return runtime;
}

void ToConsole(LogType type, std::string_view message) {
  const int kind = type == LogType::Error ? 2 : type == LogType::Warning ? 1 : 0;
  brakkor_console(kind, message.data(), static_cast<int>(message.size()));
}

// Phones report dots per CSS pixel; a CSS pixel is about an Android density-independent pixel.
constexpr float CssPixelsPerInch = 160.0f;

}  // namespace

// The page's events, each handled on the main thread between frames. Answering EM_TRUE cancels the
// browser's default: no scrolling or zooming under a finger, no mouse events made up from touches.
struct WebEvents {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& platform = *static_cast<WebPlatform*>(data);
    PointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? PointerPhase::Down
                         : type == EMSCRIPTEN_EVENT_TOUCHEND    ? PointerPhase::Up
                         : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerPhase::Cancel
                                                                : PointerPhase::Move;
    for (int i = 0; i < event->numTouches && i < 32; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (!touch.isChanged) continue;
      if (auto sample = platform._input.Touch(touch.identifier, phase,
                                              static_cast<double>(touch.clientX) - platform._canvasLeft,
                                              static_cast<double>(touch.clientY) - platform._canvasTop))
        PointerInput::Push(*sample);
    }
    return EM_TRUE;
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& platform = *static_cast<WebPlatform*>(data);
    const double x = static_cast<double>(event->clientX) - platform._canvasLeft;
    const double y = static_cast<double>(event->clientY) - platform._canvasTop;
    std::optional<PointerEvent> sample;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      sample = platform._input.MouseButton(event->button, true, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      sample = platform._input.MouseButton(event->button, false, x, y);
    } else {
      sample = platform._input.MouseMove(x, y);
    }
    if (sample) PointerInput::Push(*sample);
    // Only presses on the canvas are the game's; the page keeps its own mouse moves and releases.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    auto& platform = *static_cast<WebPlatform*>(data);
    if (event->hidden) platform.CancelPresses();
    platform.SetPaused(event->hidden != 0);
    return EM_FALSE;
  }

  static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
    auto& platform = *static_cast<WebPlatform*>(data);
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    // A press cannot finish on a page that lost the pointer.
    if (!focused) platform.CancelPresses();
    platform._runtime->Focus(focused);
    return EM_FALSE;
  }

  // Keys the game listens to; the text of a printable key. Only the keys the game takes for itself
  // (F1) lose the browser's default, so the page's shortcuts keep working.
  static EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::string key = event->key;
    Key pressed = Key::Other;
    if (key == "Escape") pressed = Key::Escape;
    if (key == "Enter") pressed = Key::Enter;
    if (key == "Backspace") pressed = Key::Backspace;
    if (key == "Tab") pressed = Key::Tab;
    if (key == "ArrowUp") pressed = Key::Up;
    if (key == "ArrowDown") pressed = Key::Down;
    if (key == "ArrowLeft") pressed = Key::Left;
    if (key == "ArrowRight") pressed = Key::Right;
    if (key == "F1") pressed = Key::F1;
    if (!event->repeat || pressed == Key::Backspace) KeyboardInput::PressKey(pressed);
    // A single character (possibly several bytes of UTF-8) is typed text; names like "Shift" are not.
    const bool printable =
        !key.empty() && !event->ctrlKey && !event->metaKey &&
        (key.size() == 1 || (static_cast<unsigned char>(key[0]) >= 0xC0 && key.size() <= 4));
    if (printable) KeyboardInput::EnterText(key);
    return pressed == Key::F1 ? EM_TRUE : EM_FALSE;
  }

  static void Frame(void* data) { static_cast<WebPlatform*>(data)->Step(); }
};

WebPlatform::WebPlatform(Options options)
    : _options(std::move(options)),
      _previousSink(Debug::SetSink(ToConsole)),
      _runtime(std::make_unique<Runtime>(RuntimeOptions(_options))) {
  // Bound while this platform's context is current.
  HttpClient* http = &_http;
  SystemInfoProvider* systemInfo = &_systemInfo;
  WebAudio* audio = &_audio;
  HapticsOutput* haptics = &_haptics;
  UrlOpenerProvider* urls = &_urls;
  _runtime->context().AddBinding(
      [http, systemInfo, audio, haptics, urls] {
        Http::Bind(http);
        SystemInfo::Bind(systemInfo);
        if (Audio::Output() != audio) Audio::Bind(audio);
        Haptics::Bind(haptics);
        UrlOpener::Bind(urls);
      },
      [http, systemInfo, haptics, urls] {
        if (Http::Bound() == http) Http::Bind(nullptr);
        if (SystemInfo::Bound() == systemInfo) SystemInfo::Bind(nullptr);
        if (Haptics::Bound() == haptics) Haptics::Bind(nullptr);
        if (UrlOpener::Bound() == urls) UrlOpener::Bind(nullptr);
      });
}

WebPlatform::~WebPlatform() {
  if (!_quit && _runtime) _runtime->Quit();
  if (_renderHook && _runtime) _runtime->context().RemoveHook(_renderHook);
  if (_glContext > 0) {
    emscripten_webgl_make_context_current(_glContext);
    _gl.Shutdown();
    emscripten_webgl_destroy_context(_glContext);
  }
  if (Context::Current() == &_runtime->context()) Audio::Bind(nullptr);
  _runtime.reset();
  if (Haptics::Bound() == &_haptics) Haptics::Bind(nullptr);
  if (Http::Bound() == &_http) Http::Bind(nullptr);
  if (SystemInfo::Bound() == &_systemInfo) SystemInfo::Bind(nullptr);
  if (UrlOpener::Bound() == &_urls) UrlOpener::Bind(nullptr);
  Debug::SetSink(std::move(_previousSink));
}

bool WebPlatform::Init(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (_glContext > 0) return true;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // Multisampling, when wanted, is the renderer's own buffer (Multisampling).
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  _glContext = emscripten_webgl_create_context(_options.canvas.c_str(), &attributes);
  if (_glContext <= 0)
    return fail("this browser gives no WebGL2 context (code " + std::to_string(_glContext) + ")");
  emscripten_webgl_make_context_current(_glContext);

  std::string glError;
  if (!_gl.Init(&glError)) return fail("the renderer cannot run on this WebGL2: " + glError);
  Multisampling::Mode mode = _options.multisampling;
  const std::string asked = TakeText(brakkor_page_msaa());
  if (mode == Multisampling::Mode::Auto && !asked.empty()) {
    if (auto parsed = Multisampling::Parse(asked)) {
      mode = *parsed;
    } else {
      Debug::LogWarning("WebPlatform: ?msaa=" + asked + " is not auto, on or off: multisampling stays auto");
    }
  }
  const std::string renderer = TakeText(brakkor_webgl_renderer());
  _gl.SetSamples(Multisampling::SamplesFor(mode, renderer));
  Debug::Log("WebPlatform: " + renderer + ", multisampling " +
             (_gl.Samples() > 1 ? std::to_string(_gl.Samples()) + "x" : std::string("off")) + " (" +
             Multisampling::Name(mode) + ")");

  if (auto font = _runtime->resources().LoadText(_options.font)) {
    _builder.Font().Load(std::move(*font));
  } else {
    Debug::LogError("WebPlatform: no UI font at '" + _options.font + "': text is not drawn");
  }

  UpdateSizes();
  Listen();
  _audio.Listen();
  _renderHook = _runtime->context().AddHook(FramePhase::Render, [this] { Draw(); });
  _startMs = emscripten_get_now();
  return true;
}

void WebPlatform::Listen() {
  const char* canvas = _options.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, WebEvents::Touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, WebEvents::Touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, WebEvents::Touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, WebEvents::Touch);
  // Pressed on the canvas; moves and releases anywhere on the page, so a drag may leave it.
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, WebEvents::Mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebEvents::Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebEvents::Mouse);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, WebEvents::Visibility);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebEvents::Focus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebEvents::Focus);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebEvents::KeyDown);
}

void WebPlatform::UpdateSizes() {
  double cssWidth = 0.0, cssHeight = 0.0;
  if (emscripten_get_element_css_size(_options.canvas.c_str(), &cssWidth, &cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS)
    return;
  if (!(cssWidth >= 1.0) || !(cssHeight >= 1.0)) return;  // not laid out (or hidden)
  double ratio = emscripten_get_device_pixel_ratio();
  if (!std::isfinite(ratio) || ratio <= 0.0) ratio = 1.0;
  ratio = std::min(ratio, _options.maxPixelRatio);
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  // The canvas may move on the page without changing its size (a centred column in a resized window).
  brakkor_canvas_offset(_options.canvas.c_str(), &_canvasLeft, &_canvasTop);
  if (width == _pixelWidth && height == _pixelHeight && cssWidth == _cssWidth && cssHeight == _cssHeight)
    return;
  _cssWidth = cssWidth;
  _cssHeight = cssHeight;
  _pixelWidth = width;
  _pixelHeight = height;
  emscripten_set_canvas_element_size(_options.canvas.c_str(), width, height);
  _input.SetSizes(cssWidth, cssHeight, width, height);
  Screen::SetResolution(width, height);
  Screen::SetDpi(CssPixelsPerInch * static_cast<float>(ratio));
}

void WebPlatform::CancelPresses() {
  while (auto cancel = _input.CancelPress()) PointerInput::Push(*cancel);
}

void WebPlatform::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  _runtime->Pause(paused);
}

void WebPlatform::Draw() {
  if (_glContext <= 0 || _pixelWidth <= 0 || _pixelHeight <= 0) return;
  if (!_options.timeRendering) {
    _gl.Draw(_builder.Build(_runtime->scene(), _pixelWidth, _pixelHeight), _builder.Font());
    return;
  }
  const double start = emscripten_get_now();
  const RenderFrame& frame = _builder.Build(_runtime->scene(), _pixelWidth, _pixelHeight);
  const double built = emscripten_get_now();
  _gl.Draw(frame, _builder.Font());
  const double drawn = emscripten_get_now();
  _gl.Finish();
  if (_renderTimings.size() < MaxRenderTimings)
    _renderTimings.push_back(
        {(built - start) / 1e3, (drawn - built) / 1e3, (emscripten_get_now() - drawn) / 1e3});
}

void WebPlatform::Step() {
  if (_quit) return;
  // A hidden page gets no frames from the browser; should one come, the game stays paused.
  if (_paused) return;
  if (_runtime->QuitRequested()) {
    // A page cannot close itself: the game's quit ends the loop, saves, and loads the page again,
    // so the player finds the game starting rather than a frozen frame.
    _quit = true;
    _runtime->Quit();
    emscripten_cancel_main_loop();
    brakkor_reload();
    return;
  }
  UpdateSizes();
  // A lower resolution asked for by the game (quality tuning) is not one the canvas draws at: the
  // screen stays the drawing buffer's size, so layout, input and the pixels drawn keep agreeing.
  if (_pixelWidth > 0 && _pixelHeight > 0 &&
      (Screen::Width() != _pixelWidth || Screen::Height() != _pixelHeight)) {
    if (!_resolutionKeptNoted) {
      Debug::Log("WebPlatform: drawing stays at the canvas's " + std::to_string(_pixelWidth) + "x" +
                 std::to_string(_pixelHeight));
      _resolutionKeptNoted = true;
    }
    Screen::SetResolution(_pixelWidth, _pixelHeight);
  }
  const double now = (emscripten_get_now() - _startMs) / 1000.0;
  _http.Poll(now);
  _runtime->RunFrame(now);
}

void WebPlatform::Run() {
  emscripten_set_main_loop_arg(WebEvents::Frame, this, 0, EM_TRUE);
  std::abort();  // not reached: the browser owns the loop from here
}

}  // namespace Engine
