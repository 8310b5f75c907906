#include "game/punch/HitEffectBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/resources/Resources.h"

namespace CpiTemplate::Game::Scripts::Player {
namespace {

// Made from its registered path, as the fist makes it on a hit: it bursts at once, in both layers,
// and is gone within half a second.
TEST(HitEffectBuilderTest, TheRegisteredEffectBurstsOnceAndDestroysItself) {
  Engine::HeadlessPlatform platform;
  platform.runtime().resources().RegisterTemplate(std::string(HitEffectBuilder::TemplatePath),
                                                  HitEffectBuilder::Template());
  Engine::GameObject* effect = Engine::Resources::Instantiate(std::string(HitEffectBuilder::TemplatePath));
  ASSERT_NE(effect, nullptr);
  Engine::Ref<Engine::GameObject> alive(effect);
  platform.Step(1, 0.02);
  int layers = 0;
  for (Engine::ParticleSystem* particles : effect->GetComponentsInChildren<Engine::ParticleSystem>()) {
    EXPECT_GT(particles->ParticleCount(), 5) << particles->gameObject().Name();
    ++layers;
  }
  EXPECT_EQ(layers, 2);
  platform.Step(30, 0.02);
  EXPECT_FALSE(alive) << "the effect cleans up after itself";
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Player
