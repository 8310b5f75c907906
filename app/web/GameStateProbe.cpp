/*
 * Gathers a snapshot of the running game into one JSON object and returns it as text. State looks
 * up the profile, the backend, the navigation managers, the camera, the player and the spawner
 * afresh on each call and keeps nothing between calls. Whatever is absent gets a neutral value,
 * such as an empty string, "None", false or an empty list, so the top-level keys are present in
 * every snapshot. World positions pass through OnPage, which relies on the caller's canvas
 * mapping.
 */
#include "app/web/GameStateProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/player/PlayerState.h"
#include "game/profile/PlayerData.h"
#include "game/punch/PlayerController.h"
#include "navigation/ContentBase.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"
#include "tq/ZelTq.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::PlayerState;
using CpiTemplate::Game::Scripts::Player::PlayerController;
using nlohmann::json;

// JSON has no NaN or infinity and the library would write them as null, so they become 0 to keep
// the field a number.
double Finite(double value) {
  return std::isfinite(value) ? value : 0.0;
}

// The money's prefix is single precision: widening it to double shows its binary tail (12 read back as
// 12.000000476837158), so the hook gives the value at float precision.
double AtFloatPrecision(double value) {
  // Seven significant digits drop that tail: the example prints as "12" and is read back as
  // exactly 12. Longer amounts are rounded as well, so 123456789 comes out as 123456800.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return Finite(std::strtod(text, nullptr));
}

// Writes the world point's page position as x, y; false when it is behind the camera.
bool OnPage(const Engine::Camera* camera, Engine::Vector3 world, const GameStateProbe::Mapping& mapping,
            json& out) {
  if (camera == nullptr) return false;
  const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
  // The negated test also refuses a NaN depth, which a plain "z <= 0" would let through.
  if (!(screen.z > 0.0f)) return false;
  // Scales buffer pixels to CSS pixels: with a 2160-pixel buffer shown 1080 wide, screen x 540
  // becomes 270. The max avoids dividing by a zero-sized buffer.
  const double x = static_cast<double>(screen.x) * mapping.cssWidth / std::max(mapping.pixelWidth, 1);
  // The engine's y counts up from the bottom and the page's down from the top, hence the flip: in
  // a 1920-pixel buffer shown 960 high, screen y 1440 gives (1920 - 1440) * 960 / 1920 = 240.
  const double y = (static_cast<double>(mapping.pixelHeight) - static_cast<double>(screen.y)) *
                   mapping.cssHeight / std::max(mapping.pixelHeight, 1);
  out["x"] = Finite(x);
  out["y"] = Finite(y);
  return true;
}

// A null view gives an empty type, so a manager with nothing open reads the same as no manager.
std::string ContentTypeOf(const ZelkoNavigation::ContentBase* view) {
  return view != nullptr ? view->ContentType : std::string();
}

}  // namespace

std::string GameStateProbe::State(const Mapping& mapping) {
  json state = json::object();
  state["level"] = PlayerData::PlayerLevel();
  // The backend's start: its status number and the player id it gave (0 until then).
  state["backend"] = {{"status", static_cast<int>(ZelkoTQ::ZelTq::Status())},
                      {"playerId", ZelkoTQ::ZelTq::PlayerId}};
  state["money"] = AtFloatPrecision(static_cast<double>(PlayerData::Money()));

  ZelkoNavigation::PanelManager* panels = ZelkoNavigation::Nav::Panel();
  ZelkoNavigation::PopupManager* popups = ZelkoNavigation::Nav::Popup();
  state["activePanel"] = panels != nullptr ? ContentTypeOf(panels->ActiveView.Get()) : std::string();
  state["activePopup"] = popups != nullptr ? ContentTypeOf(popups->ActiveView.Get()) : std::string();

  // The cover between levels shows (and takes every touch).
  const auto* cover = CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour::Instance();
  state["transition"] = cover != nullptr && cover->gameObject().ActiveInHierarchy();

  const Engine::Camera* camera = Engine::Camera::Main();
  const PlayerController* player = Engine::FindObjectOfType<PlayerController>();
  state["playerState"] = player != nullptr ? ToString(player->CurrentState()) : "None";
  json playerInfo = json::object();
  if (player != nullptr) {
    // When OnPage fails it writes nothing, so the player entry then has reach but no x or y,
    // whereas an enemy gets explicit nulls.
    OnPage(camera, player->transform().Position(), mapping, playerInfo);
    playerInfo["reach"] = PlayerController::MaxLength();
  }
  state["player"] = std::move(playerInfo);

  const EnemySpawnController* spawner = Engine::FindObjectOfType<EnemySpawnController>();
  state["wavesStarted"] = spawner != nullptr && spawner->WavesStarted();
  json enemies = json::array();
  if (spawner != nullptr) {
    for (const EnemyBehaviour* enemy : spawner->Enemies()) {
      if (enemy->IsDead()) continue;
      const Engine::Vector3 position = enemy->transform().Position();
      json entry = json::object();
      entry["id"] = enemy->InstanceId();
      if (!OnPage(camera, position, mapping, entry)) {
        entry["x"] = nullptr;
        entry["y"] = nullptr;
      }
      entry["groundX"] = Finite(position.x);
      entry["groundZ"] = Finite(position.z);
      // Measured on the ground from the world's origin, not from the player: an enemy at x 3, z 4
      // gives 5 wherever the player stands.
      entry["distance"] = Finite(std::hypot(position.x, position.z));
      entry["targetable"] = enemy->IsTargetable();
      enemies.push_back(std::move(entry));
    }
  }
  state["enemies"] = std::move(enemies);

  json texts = json::array();
  for (const Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>()) {
    // An active text can still be invisible, so its effective alpha is tested too; one halfway
    // through a fade counts as showing.
    if (!text->IsActiveAndEnabled() || text->text().empty() || text->EffectiveColor().a <= 0.0f) continue;
    texts.push_back(text->ParsedText());
  }
  state["texts"] = std::move(texts);
  // Texts come from the scene and may hold anything: never let one stop the answer.
  return state.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace App
