#include "app/boot/GameBoot.h"

#include <chrono>
#include <random>

#include "app/scene/LevelTemplates.h"
#include "app/scene/MainScene.h"
#include "engine/math/Random.h"
#include "engine/resources/ResourceStore.h"
#include "game/sound/GameSounds.h"
#include "navigation/Nav.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupView.h"

namespace App {

// BRAKKOR_SOURCE_ASSETS comes from the build: the repository's assets folder.
std::string GameBoot::AssetsDirectory() {
  return Engine::ResourceStore::DefaultAssetsDirectory(BRAKKOR_SOURCE_ASSETS);
}

uint32_t GameBoot::SeedRandom(std::optional<uint32_t> replay) {
  uint32_t seed = 0;
  if (replay) {
    seed = *replay;
  } else {
    // The clock alone repeats for sessions started in the same tick; the system's source may be
    // missing (it throws then), and the clock still differs from run to run.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed = static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
    try {
      std::random_device device;
      seed ^= device();
    } catch (const std::exception&) {
    }
  }
  Engine::Random::ProcessGenerator().InitState(seed);
  if (Engine::Random::Bound()) Engine::Random::InitState(static_cast<int>(seed));
  return seed;
}

void GameBoot::Build(Engine::Runtime& runtime) {
  // Sounds are made before the scene, whose first frames may already play them.
  CpiTemplate::Game::Scripts::Sound::GameSounds::RegisterAll();
  _levels = LevelsData::Load();
  _error = _levels ? std::string()
                   : "the game's levels could not be read from '" + runtime.resources().AssetsDirectory() +
                         "/" + std::string(LevelsData::DefaultPath) +
                         "' (see the log above; BRAKKOR_ASSETS_DIR names the assets folder)";
  LevelTemplates::Register(runtime.resources(), _levels);
  _panels = MainScene::Build(runtime.scene(), _levels);
}

void GameBoot::Back() {
  ZelkoNavigation::PopupManager* popups = ZelkoNavigation::Nav::Popup();
  if (!popups) return;
  ZelkoNavigation::PopupView* popup = popups->ActivePopupView();
  if (popup && popup->CloseButton) popups->Close();
}

}  // namespace App
