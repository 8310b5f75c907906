/*
 * Implements material copying and the named colours, which are kept as a list of pairs and
 * searched in order.
 */
#include "engine/scene3d/Material.h"

namespace Engine {

Material::Material(std::string name, Engine::Color color) : _name(std::move(name)), _color(color) {}

std::shared_ptr<Material> Material::Create(std::string name, Engine::Color color) {
  return std::make_shared<Material>(std::move(name), color);
}

// _life is not copied: the new object makes its own token, so tweens tied to the source don't
// follow the copy.
Material::Material(const Material& other)
    : _name(other._name), _color(other._color), _colors(other._colors) {}

// Leaves this object's _life alone, so tokens handed out earlier stay valid.
Material& Material::operator=(const Material& other) {
  _name = other._name;
  _color = other._color;
  _colors = other._colors;
  return *this;
}

std::optional<Engine::Color> Material::FindColor(std::string_view property) const {
  for (const auto& [name, color] : _colors) {
    if (name == property) return color;
  }
  return std::nullopt;
}

// Overwrites a match or appends, so a name occurs once.
void Material::SetColor(std::string_view property, Engine::Color color) {
  for (auto& [name, value] : _colors) {
    if (name == property) {
      value = color;
      return;
    }
  }
  _colors.emplace_back(std::string(property), color);
}

}  // namespace Engine
