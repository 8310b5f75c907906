#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Templates (prefabs) registered by path as builder functions, and data assets read from the
// assets folder. Asset paths are relative ("Upgrades/Length.json"); anything that could leave
// the folder ("..", absolute paths) is refused.
class ResourceStore {
 public:
  // Builds the template's objects under `parent` (or as a root) and returns its root object.
  using TemplateBuilder = std::function<GameObject&(Scene& scene, Transform* parent)>;

  struct TextAsset {
    std::string name;  // file name without extension
    std::string text;
  };

  explicit ResourceStore(std::string assetsDirectory);

  void RegisterTemplate(std::string path, TemplateBuilder builder);
  bool HasTemplate(std::string_view path) const;
  std::vector<std::string> TemplatePaths() const;
  // Builds the template inside a construction scope, so its components wake up when the whole
  // tree exists. Unknown paths give null and an error.
  GameObject* Instantiate(std::string_view path, Scene& scene, Transform* parent = nullptr) const;

  const std::string& AssetsDirectory() const { return _assetsDirectory; }
  // The whole file, or nothing (with an error) when it is missing or unreadable.
  std::optional<std::string> LoadText(std::string_view path) const;
  // Every "*.json" directly in the folder, sorted by name.
  std::vector<TextAsset> LoadAllText(std::string_view folder, std::string_view extension = ".json") const;

  // The assets folder: $BRAKKOR_ASSETS_DIR when set, else the given fallback.
  static std::string DefaultAssetsDirectory(std::string fallback);

 private:
  std::optional<std::string> Resolve(std::string_view path) const;

  std::string _assetsDirectory;
  std::map<std::string, TemplateBuilder, std::less<>> _templates;
};

}  // namespace Engine
