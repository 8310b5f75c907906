/*
 * Runs the SDL platform against a real window and GL context and checks what comes out of it:
 * captured pixels, scene callbacks, queued pointer samples and the saved preferences. The fixture
 * builds a platform on a temporary data directory before a test and destroys both afterwards. A
 * test pushes SDL events or changes the scene, calls Step to have them handled, and only then
 * reads the results. A capture has to be requested before the Step that is to produce it. Screen,
 * PointerInput and Prefs are reached through static calls, so the platform and the test meet in
 * that shared state.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/gl/Multisampling.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/PointerInput.h"
#include "tests/engine/render/TestScene.h"

#ifndef BRAKKOR_SOURCE_ASSETS
// Without a definition from the build the path is relative, so the assets are found only when the
// tests run from the directory that holds them.
#define BRAKKOR_SOURCE_ASSETS "assets"
#endif

namespace Engine {
namespace {

using Testing::TestScene;

// Writes the notifications into a list that outlives it (quitting destroys the scene).
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::vector<std::string>& events) : _events(events) {}

 protected:
  void OnApplicationPause(bool paused) override { _events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { _events.push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { _events.push_back("quit"); }

 private:
  std::vector<std::string>& _events;
};

// Held as int, the channels print as numbers in the failure messages; a uint8_t would be streamed
// as a character.
struct Pixel {
  int r, g, b;
};

// Renders through a real GL context; without a display SDL's offscreen driver gives one (EGL).
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a value already present in the environment, so a run can pick
    // another driver. Both must be set before Init, which starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/brakkor-sdl-XXXXXX";
    // mkdtemp replaces the six X's in place, which is why the pattern is a writable array. The
    // directory is new for each test, so no prefs file carries over.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    SdlPlatform::Options options;
    options.width = 270;
    options.height = 585;
    options.dataDirectory = dir;
    options.assetsDirectory = BRAKKOR_SOURCE_ASSETS;
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.vsync = false;
    platform = std::make_unique<SdlPlatform>(std::move(options));
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so the tests use the platform
    // without checking it. TearDown still runs.
    ASSERT_TRUE(platform->Init(&error)) << error;
    // Samples left in the queue by an earlier test would otherwise be counted by the next.
    PointerInput::Clear();
  }
  void TearDown() override {
    // The platform goes before its directory, so that anything it still writes while closing has a
    // place to go.
    platform.reset();
    std::filesystem::remove_all(dir);
  }

  // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
  // value on error. A failed ASSERT leaves only this helper; the calling test goes on.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(platform->Window());
    Push(e);
  }
  // SDL marks the key-downs it sends for a held key with a nonzero repeat.
  void PushKey(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    Push(e);
  }

  // Rows run from the top with 4 bytes per pixel: in a capture 270 wide, x 10 of row 2 starts at
  // byte (2 * 270 + 10) * 4 = 2200. The point must lie inside a capture already taken.
  Pixel At(int x, int yFromTop) const {
    const auto& c = platform->LastCapture();
    const uint8_t* p =
        &c.rgba[(static_cast<size_t>(yFromTop) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Screen point (y up) to capture pixel.
  Pixel AtScreen(Vector3 screen) const {
    // The -1 keeps both ends in range: at height 585, screen y 0 is row 584 and y 584 is row 0.
    // Fractions are cut off.
    return At(static_cast<int>(screen.x), platform->LastCapture().height - 1 - static_cast<int>(screen.y));
  }

  std::string dir;
  std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, RendersTheArenaAndItsInterface) {
  TestScene scene(platform->scene());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(platform->Step());
  platform->CaptureNextFrame();
  ASSERT_TRUE(platform->Step());
  const SdlPlatform::Capture& shot = platform->LastCapture();
  ASSERT_GT(shot.width, 0);
  ASSERT_EQ(shot.width, platform->PixelWidth());
  ASSERT_EQ(shot.height, platform->PixelHeight());
  ASSERT_EQ(Screen::Width(), shot.width);
  ASSERT_EQ(shot.rgba.size(), static_cast<size_t>(shot.width * shot.height * 4));

  // Not blank: the brightness varies across the picture.
  double sum = 0.0, squares = 0.0;
  const size_t n = static_cast<size_t>(shot.width * shot.height);
  for (size_t i = 0; i < n; ++i) {
    // The luma weights add up to 1, so y stays between 0 and 255.
    double y = 0.299 * shot.rgba[i * 4] + 0.587 * shot.rgba[i * 4 + 1] + 0.114 * shot.rgba[i * 4 + 2];
    sum += y;
    squares += y * y;
  }
  double mean = sum / static_cast<double>(n);
  // Standard deviation from the two sums: the root of the mean square less the squared mean. One
  // flat colour gives about 0, half black and half white gives 127.5.
  EXPECT_GT(std::sqrt(squares / static_cast<double>(n) - mean * mean), 15.0);

  // The platform's orange fills the middle of the screen (the camera looks at its centre).
  int orange = 0;
  // Takes 9 x 9 = 81 samples, 3 pixels apart, reaching 12 pixels from the centre each way. The
  // check below asks for 75 of them, so six may miss.
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      Pixel p = At(shot.width / 2 + dx * 3, shot.height / 2 + dy * 3);
      // Compares channels with each other, so shading may vary: (200, 140, 80) passes, while white
      // fails because red does not lead green.
      if (p.r > 150 && p.r > p.g + 40 && p.g > p.b + 30) ++orange;
    }
  }
  EXPECT_GE(orange, 75) << "centre " << At(shot.width / 2, shot.height / 2).r << ","
                        << At(shot.width / 2, shot.height / 2).g << ","
                        << At(shot.width / 2, shot.height / 2).b;

  // The enemy (green) and the fist (blue) where the camera puts them.
  Pixel enemy = AtScreen(scene.camera->WorldToScreenPoint(Vector3(2.2f, 0.8f, 1.5f)));
  EXPECT_GT(enemy.g, enemy.r + 40);
  EXPECT_GT(enemy.g, enemy.b + 40);
  Pixel fist = AtScreen(scene.camera->WorldToScreenPoint(Vector3(-1.8f, 1.0f, -0.5f)));
  EXPECT_GT(fist.b, fist.r + 60);

  // The bar is filled on its left half only.
  const int barRow = static_cast<int>(static_cast<float>(shot.height) * (1.0f - 0.85f));
  Pixel filled = At(static_cast<int>(static_cast<float>(shot.width) * 0.3f), barRow);
  Pixel empty = At(static_cast<int>(static_cast<float>(shot.width) * 0.7f), barRow);
  EXPECT_TRUE(filled.r > 180 && filled.g < 90 && filled.b > 110)
      << filled.r << "," << filled.g << "," << filled.b;
  EXPECT_FALSE(empty.r > 180 && empty.g < 90 && empty.b > 110);

  // The label's white letters.
  int white = 0;
  // Already counted from the top: row 468 at height 585, so the scan covers rows 453 to 483 across
  // the middle half of the width.
  const int labelRow = static_cast<int>(static_cast<float>(shot.height) * 0.8f);
  for (int y = labelRow - 15; y <= labelRow + 15; ++y)
    for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) {
      Pixel p = At(x, y);
      if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
    }
  EXPECT_GT(white, 100);

  std::string error;
  const std::string png = dir + "/shot.png";
  ASSERT_TRUE(platform->SaveCapture(png, &error)) << error;
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // Checks only the eight-byte signature that opens a PNG. If the file could not be read, the
  // buffer keeps its zeros and the comparison fails.
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The fixture's window is on auto: off on a software renderer, 4x on any other. Asked for, it is on
// whatever the renderer, and the frame still resolves into the window's pixels.
TEST_F(SdlPlatformTest, MultisamplingFollowsTheSettingAndTheRenderer) {
  // glGetString needs a current context, so the renderer is asked for while the fixture's platform
  // still exists.
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  EXPECT_EQ(platform->Samples(), Multisampling::IsSoftwareRenderer(renderer) ? 0 : 4) << renderer;
  platform.reset();

  for (Multisampling::Mode mode : {Multisampling::Mode::On, Multisampling::Mode::Off}) {
    SCOPED_TRACE(Multisampling::Name(mode));
    SdlPlatform::Options options;
    options.width = 270;
    options.height = 585;
    // With storage in memory these platforms are given no data directory.
    options.memoryStorage = true;
    options.assetsDirectory = BRAKKOR_SOURCE_ASSETS;
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.vsync = false;
    options.multisampling = mode;
    platform = std::make_unique<SdlPlatform>(std::move(options));
    std::string error;
    ASSERT_TRUE(platform->Init(&error)) << error;
    EXPECT_EQ(platform->Samples(), mode == Multisampling::Mode::On ? 4 : 0);
    TestScene scene(platform->scene());
    platform->CaptureNextFrame();
    ASSERT_TRUE(platform->Step());
    Pixel centre = At(platform->LastCapture().width / 2, platform->LastCapture().height / 2);
    EXPECT_TRUE(centre.r > 150 && centre.r > centre.g + 40 && centre.g > centre.b + 30)
        << centre.r << "," << centre.g << "," << centre.b;
    // Needed before the next pass: the assignment above builds the new platform first and destroys
    // the old one only afterwards, so two would be alive at once.
    platform.reset();
  }
}

TEST_F(SdlPlatformTest, WindowEventsBecomePauseFocusAndQuit) {
  std::vector<std::string> events;
  platform->scene().CreateGameObject("Recorder").AddComponent<Recorder>(events);
  ASSERT_TRUE(platform->Step());
  // Drops whatever was recorded while the scene started, so the list compared below holds only the
  // effects of the pushed events.
  events.clear();
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(platform->Step());
  // Three events share one Step, so the expected list also shows that they are handled in the
  // order they were pushed.
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(platform->Step());
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(platform->Step());
  platform->Quit();
  ASSERT_FALSE(events.empty());
  // Only the last entry is checked, as other notifications may come before it.
  EXPECT_EQ(events.back(), "quit");
}

TEST_F(SdlPlatformTest, EscapeGoesToTheAppsHandler) {
  int escapes = 0;
  platform->SetEscapeHandler([&] { ++escapes; });
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_ESCAPE, 1);  // held down: not another press
  PushKey(SDLK_a);
  PushKey(SDLK_AC_BACK);
  ASSERT_TRUE(platform->Step());
  // The four key-downs count 1 + 0 + 0 + 1: the back key acts as Escape, the repeat and the letter
  // do not.
  EXPECT_EQ(escapes, 2);
}

// With no event system in the scene the samples stay queued, so the queue shows what was pushed.
TEST_F(SdlPlatformTest, MouseAndFocusLossReachThePointerQueue) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  Push(down);
  // Focus goes while the button is still down and no release is pushed, so the press has to be
  // ended by a Cancel.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(platform->Step());
  std::vector<PointerEvent> samples = PointerInput::Drain();
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].phase, PointerPhase::Down);
  // SDL counts y from the top and the queue from the bottom: 50 becomes 535 at a height of 585.
  // The expected position is unscaled, so it holds where one window unit is one pixel.
  EXPECT_EQ(samples[0].position, Vector2(100.0f, static_cast<float>(platform->PixelHeight() - 50)));
  EXPECT_EQ(samples[1].phase, PointerPhase::Cancel);
}

TEST_F(SdlPlatformTest, TheScreenFollowsTheWindowAndTheStoreIsSaved) {
  SDL_SetWindowSize(platform->Window(), 300, 500);
  Prefs::SetInt("BestLevel", 7);
  ASSERT_TRUE(platform->Step());
  EXPECT_EQ(Screen::Width(), platform->PixelWidth());
  EXPECT_EQ(Screen::Height(), platform->PixelHeight());
  // Compares the aspect ratio by cross-multiplying, free of rounding and of the pixel density: a
  // 600 x 1000 drawable gives 600 * 500 = 1000 * 300.
  EXPECT_EQ(platform->PixelWidth() * 500, platform->PixelHeight() * 300);
  // The file is read after a single Step with the platform still running, so saving must not wait
  // for shutdown.
  std::ifstream in(dir + "/prefs.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("BestLevel"), std::string::npos) << text;

  // A smaller resolution asked for by the game does not outlast the frame: the window draws at its size.
  Screen::SetResolution(platform->PixelWidth() / 2, platform->PixelHeight() / 2);
  ASSERT_TRUE(platform->Step());
  EXPECT_EQ(Screen::Width(), platform->PixelWidth());
  EXPECT_EQ(Screen::Height(), platform->PixelHeight());
}

}  // namespace
}  // namespace Engine
