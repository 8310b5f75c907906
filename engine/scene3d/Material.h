#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// How a surface is drawn: a name (the renderer picks its look by it, e.g. a sky material) and a main
// colour whose alpha is the surface's opacity, plus named colours for looks that need more than one
// (a sky's gradient). Materials are shared between renderers through std::shared_ptr; a renderer's
// Material() gives the renderer its own copy. Tweens can target Color() directly, and LifeToken()
// makes such a tween die with the material.
class Material {
 public:
  explicit Material(std::string name = "Material", Engine::Color color = Engine::Color::White());
  static std::shared_ptr<Material> Create(std::string name, Engine::Color color = Engine::Color::White());

  // A copy has the same values and a life of its own.
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  Engine::Color Color() const { return _color; }
  void SetColor(Engine::Color color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }

  // Named colours; reading a missing one gives nullopt.
  std::optional<Engine::Color> FindColor(std::string_view property) const;
  bool HasColor(std::string_view property) const { return FindColor(property).has_value(); }
  void SetColor(std::string_view property, Engine::Color color);

  std::weak_ptr<const void> LifeToken() const { return _life; }

 private:
  std::string _name;
  Engine::Color _color;
  std::vector<std::pair<std::string, Engine::Color>> _colors;
  std::shared_ptr<const void> _life = std::make_shared<char>();
};

}  // namespace Engine
