#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ResourceStore.h"

namespace Engine {

// Static view of the running engine's resources, for game code.
class Resources {
 public:
  static void Bind(ResourceStore* store);
  static ResourceStore* Bound();

  // Into the current context's scene; null (with an error) for unknown paths.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static std::optional<std::string> LoadText(std::string_view path);
  static std::vector<ResourceStore::TextAsset> LoadAllText(std::string_view folder);
};

}  // namespace Engine
