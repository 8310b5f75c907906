#include "app/boot/GameBoot.h"

#include "app/scene/LevelTemplates.h"
#include "app/scene/MainScene.h"
#include "engine/resources/ResourceStore.h"
#include "navigation/Nav.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupView.h"

namespace App {

// BRAKKOR_SOURCE_ASSETS comes from the build: the repository's assets folder.
std::string GameBoot::AssetsDirectory() {
  return Engine::ResourceStore::DefaultAssetsDirectory(BRAKKOR_SOURCE_ASSETS);
}

void GameBoot::Build(Engine::Runtime& runtime) {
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
