/*
 * Keeps the sky and ambient light per context: the accessors go through Current(), which picks the
 * current context's slot or, without a context, one process-wide state. CurrentSky merges the
 * skybox's colours with the default gradient.
 */
#include "engine/scene3d/RenderSettings.h"

#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"

namespace Engine {
namespace {

// A function-local static is built on the first call, so it is ready whatever the order of static
// initialisation.
RenderSettings::State& NoContextState() {
  static RenderSettings::State state;
  return state;
}

const StaticFacades::Registrar renderSettingsRegistrar("Engine::RenderSettings",
                                                       [] { NoContextState() = RenderSettings::State(); });

}  // namespace

RenderSettings::State& RenderSettings::Current() {
  Context* context = Context::Current();
  return context ? context->Slot<State>() : NoContextState();
}

const std::shared_ptr<Material>& RenderSettings::Skybox() {
  return Current().skybox;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
  Current().skybox = std::move(material);
}

SkyGradient RenderSettings::DefaultSky() {
  return Current().defaultSky;
}

void RenderSettings::SetDefaultSky(SkyGradient sky) {
  Current().defaultSky = sky;
}

Color RenderSettings::AmbientLight() {
  return Current().ambient;
}

void RenderSettings::SetAmbientLight(Color color) {
  Current().ambient = color;
}

SkyGradient RenderSettings::CurrentSky() {
  const State& state = Current();
  // Starting from the default lets each colour fall back alone: a skybox with just _SkyTop keeps
  // the default horizon and bottom.
  SkyGradient sky = state.defaultSky;
  if (state.skybox == nullptr) return sky;
  sky.top = state.skybox->FindColor(SkyTopColor).value_or(sky.top);
  sky.horizon = state.skybox->FindColor(SkyHorizonColor).value_or(sky.horizon);
  sky.bottom = state.skybox->FindColor(SkyBottomColor).value_or(sky.bottom);
  return sky;
}

// Also lets go of the skybox material.
void RenderSettings::Reset() {
  Current() = State();
}

}  // namespace Engine
