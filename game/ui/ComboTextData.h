#pragma once

#include <string>

#include "engine/math/Color.h"

namespace CpiTemplate::Game::Scripts::Models {

// What the combo counter shows for one combo count: the praise line and its colour.
struct ComboTextData {
  std::string Text;
  Engine::Color Color = Engine::Color::White();

  friend bool operator==(const ComboTextData&, const ComboTextData&) = default;
};

}  // namespace CpiTemplate::Game::Scripts::Models
