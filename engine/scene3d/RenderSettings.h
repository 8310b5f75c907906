#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene3d/Material.h"

namespace Engine {

// A vertical sky gradient: the colour straight up, at the horizon and straight down.
struct SkyGradient {
  Color top;
  Color horizon;
  Color bottom;
};

// Scene-wide look, read by the renderer every frame: the sky and the ambient light. The sky is
// the skybox material when one is set (levels set their own), else the default gradient. Each context
// has its own settings (with no context current, the calls use process-wide ones that a new context
// resets).
class RenderSettings {
 public:
  // Named colours a sky material carries for its gradient.
  static constexpr std::string_view SkyTopColor = "_SkyTop";
  static constexpr std::string_view SkyHorizonColor = "_SkyHorizon";
  static constexpr std::string_view SkyBottomColor = "_SkyBottom";

  static const std::shared_ptr<Material>& Skybox();
  static void SetSkybox(std::shared_ptr<Material> material);

  static SkyGradient DefaultSky();
  static void SetDefaultSky(SkyGradient sky);

  // The gradient to draw: the skybox material's three colours (each missing one from the
  // default gradient), or the default gradient without a skybox.
  static SkyGradient CurrentSky();

  static Color AmbientLight();
  static void SetAmbientLight(Color color);

  // Back to the defaults (a new game, a test).
  static void Reset();

 private:
  static constexpr SkyGradient InitialSky{
      {0.33f, 0.62f, 0.93f, 1.0f}, {0.80f, 0.91f, 0.98f, 1.0f}, {0.55f, 0.60f, 0.66f, 1.0f}};
  static constexpr Color InitialAmbient{0.45f, 0.47f, 0.52f, 1.0f};

 public:
  // One context's settings (a slot of the context).
  struct State {
    std::shared_ptr<Material> skybox;
    SkyGradient defaultSky = InitialSky;
    Color ambient = InitialAmbient;
  };

 private:
  static State& Current();
};

}  // namespace Engine
