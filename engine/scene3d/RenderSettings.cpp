#include "engine/scene3d/RenderSettings.h"

namespace Engine {

SkyGradient RenderSettings::CurrentSky() {
  SkyGradient sky = _defaultSky;
  if (_skybox == nullptr) return sky;
  sky.top = _skybox->FindColor(SkyTopColor).value_or(sky.top);
  sky.horizon = _skybox->FindColor(SkyHorizonColor).value_or(sky.horizon);
  sky.bottom = _skybox->FindColor(SkyBottomColor).value_or(sky.bottom);
  return sky;
}

void RenderSettings::Reset() {
  _skybox.reset();
  _defaultSky = InitialSky;
  _ambient = InitialAmbient;
}

}  // namespace Engine
