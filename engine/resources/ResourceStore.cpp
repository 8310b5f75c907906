/*
 * Keeps template builders by path and reads text files from one assets folder. Instantiate looks a
 * builder up and runs it in a scene. Both loaders pass their path through Resolve before touching
 * the disk, and LoadAllText reads each file it lists through LoadText. Failures are logged and
 * returned as null, nothing or a shorter list rather than thrown.
 */
#include "engine/resources/ResourceStore.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"

namespace Engine {

ResourceStore::ResourceStore(std::string assetsDirectory) : _assetsDirectory(std::move(assetsDirectory)) {}

std::string ResourceStore::DefaultAssetsDirectory(std::string fallback) {
  const char* env = std::getenv("BRAKKOR_ASSETS_DIR");
  // A variable that is set but empty counts as unset.
  return env && *env ? std::string(env) : fallback;
}

void ResourceStore::RegisterTemplate(std::string path, TemplateBuilder builder) {
  // Registering a path again replaces its earlier builder.
  _templates[std::move(path)] = std::move(builder);
}

bool ResourceStore::HasTemplate(std::string_view path) const {
  return _templates.find(path) != _templates.end();
}

std::vector<std::string> ResourceStore::TemplatePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, builder] : _templates) paths.push_back(path);
  return paths;
}

GameObject* ResourceStore::Instantiate(std::string_view path, Scene& scene, Transform* parent) const {
  auto it = _templates.find(path);
  if (it == _templates.end()) {
    Debug::LogError("Resources: no template at '" + std::string(path) + "'");
    return nullptr;
  }
  // Must outlive the builder call: the return value is computed first, and the scope closes
  // afterwards.
  Scene::ConstructionScope scope(scene);
  return &it->second(scene, parent);
}

// Splits the path at '/' and refuses any segment that is exactly "..", so "a/../b" fails while
// "a..b" passes. An embedded NUL is refused because the C file calls would end the path there.
std::optional<std::string> ResourceStore::Resolve(std::string_view path) const {
  bool escapes = path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
                 path.find('\0') != std::string_view::npos;
  // The <= also examines what follows a final slash, as an empty segment; start then passes the
  // size and ends the loop.
  for (size_t start = 0; !escapes && start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") escapes = true;
    start = end + 1;
  }
  if (escapes) {
    Debug::LogError("Resources: refused the asset path '" + std::string(path) + "'");
    return std::nullopt;
  }
  return _assetsDirectory + "/" + std::string(path);
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) const {
  auto full = Resolve(path);
  if (!full) return std::nullopt;
  std::FILE* in = std::fopen(full->c_str(), "rb");
  if (in == nullptr) {
    Debug::LogError("Resources: cannot read '" + *full + "': " + std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  // fread returns 0 both at the end and on an error, so only ferror tells them apart. An empty
  // file is therefore a success with empty text.
  const bool failed = std::ferror(in) != 0;
  // Saved before fclose, which may overwrite errno.
  const int error = errno;
  std::fclose(in);
  if (failed) {
    Debug::LogError("Resources: cannot read '" + *full + "': " + std::strerror(error));
    return std::nullopt;
  }
  return text;
}

std::vector<ResourceStore::TextAsset> ResourceStore::LoadAllText(std::string_view folder,
                                                                 std::string_view extension) const {
  std::vector<TextAsset> assets;
  auto full = Resolve(folder);
  if (!full) return assets;
  DIR* dir = opendir(full->c_str());
  if (!dir) {
    Debug::LogError("Resources: cannot list '" + *full + "': " + std::strerror(errno));
    return assets;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // The strict > leaves out a file named just like the extension. "Length.json" has 11
    // characters, so its last 5 are compared from position 6, and "Length" becomes the asset's
    // name.
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
      names.push_back(name);
    }
  }
  closedir(dir);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Uses the relative folder again, since LoadText resolves the path itself. A file that can't
    // be read is logged there and skipped, and the rest still load.
    if (auto text = LoadText(std::string(folder) + "/" + name)) {
      assets.push_back({name.substr(0, name.size() - extension.size()), std::move(*text)});
    }
  }
  return assets;
}

}  // namespace Engine
