/*
 * Copies the shoulder's position, not its rotation, to this object; without a shoulder nothing
 * moves.
 */
#include "game/punch/ShoulderAnchor.h"

#include "engine/core/GameObject.h"

namespace CpiTemplate::Game::Scripts::Player {

void ShoulderAnchor::Follow() {
  if (Engine::Transform* shoulder = _shoulder.Get()) transform().SetPosition(shoulder->Position());
}

}  // namespace CpiTemplate::Game::Scripts::Player
