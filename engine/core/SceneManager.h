#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Static view of the current context's scenes, for game code.
class SceneManager {
 public:
  static bool LoadScene(std::string_view name);
  static std::string ActiveSceneName();
};

}  // namespace Engine
