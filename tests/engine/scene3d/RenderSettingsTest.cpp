/*
 * Checks how the current sky is put together: colours come from the skybox material where it has
 * them, and from the default gradient otherwise. The settings are reached through static calls, so
 * the fixture makes its context current before a test body runs.
 */
#include "engine/scene3d/RenderSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Context.h"

namespace Engine {
namespace {

// The settings belong to the context: each test's starts at the defaults and ends with it.
class RenderSettingsTest : public ::testing::Test {
 protected:
  RenderSettingsTest() { context.MakeCurrent(); }

  Context context;
};

TEST_F(RenderSettingsTest, SkyboxColoursOverrideTheDefaultGradient) {
  const SkyGradient fallback{Color::Blue(), Color::White(), Color::Gray()};
  RenderSettings::SetDefaultSky(fallback);
  EXPECT_EQ(RenderSettings::CurrentSky().horizon, Color::White());

  auto sunset = Material::Create("Sky/Sunset");
  sunset->SetColor(RenderSettings::SkyTopColor, Color::Magenta());
  sunset->SetColor(RenderSettings::SkyHorizonColor, Color::Yellow());
  RenderSettings::SetSkybox(sunset);
  SkyGradient sky = RenderSettings::CurrentSky();
  EXPECT_EQ(sky.top, Color::Magenta());
  EXPECT_EQ(sky.horizon, Color::Yellow());
  EXPECT_EQ(sky.bottom, Color::Gray()) << "a colour the material lacks comes from the default";

  // Clearing the skybox brings the default back, so the top goes from magenta to blue.
  RenderSettings::SetSkybox(nullptr);
  EXPECT_EQ(RenderSettings::CurrentSky().top, Color::Blue());
}

}  // namespace
}  // namespace Engine
