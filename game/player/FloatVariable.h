#pragma once

#include <memory>

namespace CpiTemplate::Game::Scripts::Models {

// A shared float asset: one instance holds the punch charge (0 to 1), written by the player controller
// and read by the fist and the aiming indicator. Shared through std::shared_ptr.
class FloatVariable {
 public:
  FloatVariable() = default;
  explicit FloatVariable(float value) : _value(value) {}

  static std::shared_ptr<FloatVariable> Create(float value = 0.0f) {
    return std::make_shared<FloatVariable>(value);
  }

  float Value() const { return _value; }
  void SetValue(float value) { _value = value; }

 private:
  float _value = 0.0f;
};

}  // namespace CpiTemplate::Game::Scripts::Models
