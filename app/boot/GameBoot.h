#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Runtime.h"
#include "game/GamePanelsTemplate.h"
#include "game/levels/LevelsData.h"

namespace App {

// What every program of the game does to start it on the platform it has made: reads the levels,
// registers the level templates, builds the scene, and hands the platform what the game answers to
// (the back key, where the platform has one). The program still makes, runs and quits the platform.
class GameBoot {
 public:
  using Panels = ::Game::Scripts::Views::Panels::GamePanelsTemplate::Panels;
  using LevelsData = CpiTemplate::Game::Scripts::Models::LevelsData;

  // The assets folder of a program run from the build tree: $BRAKKOR_ASSETS_DIR when set, else the
  // repository's assets folder.
  static std::string AssetsDirectory();

  // Seeds the process's random generator, which every context starts from: with the given seed a run
  // replays exactly; without one, from the clock and the system's random source, so two sessions draw
  // different rewards and names. Call it before the platform is made. Returns the seed used.
  static uint32_t SeedRandom(std::optional<uint32_t> replay);

  // Builds the game on the platform's runtime (see Build) and binds the platform. Once per platform.
  template <class Platform>
  void Boot(Platform& platform) {
    Build(platform.runtime());
    Bind(platform);
  }

  // Whether the platform has a back key to hand to the game (the desktop's Escape and Android's back).
  template <class Platform>
  static constexpr bool HasBackKey = requires(Platform& platform, std::function<void()> handler) {
    platform.SetEscapeHandler(handler);
  };
  // Hands the platform what the game answers to: the back key where it has one.
  template <class Platform>
  static void Bind(Platform& platform) {
    if constexpr (HasBackKey<Platform>) platform.SetEscapeHandler(&GameBoot::Back);
  }

  // Reads the levels, registers the templates and builds the scene. Without readable levels the scene
  // is still built (the game stays on its loading screen with the error) and Error() says what failed.
  void Build(Engine::Runtime& runtime);

  // False when the levels could not be read.
  bool Booted() const { return _levels != nullptr; }
  // Empty once booted; else what the program tells the player, with the file it could not read.
  const std::string& Error() const { return _error; }
  const std::shared_ptr<const LevelsData>& Levels() const { return _levels; }
  // The scene's panels (null members before Build).
  const Panels& panels() const { return _panels; }

  // The back key. The game has no main-menu panel, so it only closes a popup that offers to be closed.
  static void Back();

 private:
  std::shared_ptr<const LevelsData> _levels;
  Panels _panels;
  std::string _error;
};

}  // namespace App
