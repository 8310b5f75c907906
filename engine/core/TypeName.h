#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// Readable names of C++ types for messages: "Game::EnemyBehaviour", or with the namespaces joined by
// dots ("Game.EnemyBehaviour") as the studio's tools print them. Plain and nested class names are
// read; a template or a local class keeps its mangled name.
class TypeName {
 public:
  static std::string Of(const std::type_info& type);
  static std::string Dotted(const std::type_info& type);
  template <class T>
  static std::string Of() {
    return Of(typeid(T));
  }
  template <class T>
  static std::string Dotted() {
    return Dotted(typeid(T));
  }
};

}  // namespace Engine
