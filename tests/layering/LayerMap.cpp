/*
 * Turns a manifest of build targets into a table with two indexes, by name and by folder, then
 * checks a source tree and the targets' stated dependencies against the layering rules. The
 * include check maps both the including file and the included one to the folder that owns them,
 * then asks whether the first reaches the second. The platform check looks at paths alone, and the
 * dependency check at targets alone, without touching the disk. Const checks still write the reach
 * cache, so sharing one map between threads needs a lock around it.
 */
#include "tests/layering/LayerMap.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace Layering {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares unequal, because compare clamps the length to what is
  // there.
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Under `dir` itself or one of its sub-folders.
bool Within(const std::string& path, const std::string& dir) {
  // The added slash keeps sibling names apart: "engine/platformer" is not within
  // "engine/platform".
  return path == dir || StartsWith(path, dir + "/");
}

bool WithinAny(const std::string& path, std::initializer_list<const char*> dirs) {
  return std::any_of(dirs.begin(), dirs.end(), [&](const char* dir) { return Within(path, dir); });
}

std::string TopFolder(const std::string& dir) {
  return dir.substr(0, dir.find('/'));
}

bool IsPlatform(const std::string& dir) {
  return Within(dir, "engine/platform");
}

// Folders the walk never enters: build trees, installed packages, version control.
bool Skipped(const fs::path& dir) {
  const std::string name = dir.filename().string();
  // The build test is a prefix test, so "build-debug" is skipped as well as "build".
  return name.empty() || name[0] == '.' || StartsWith(name, "build") || name == "node_modules";
}

struct Include {
  int line;
  std::string path;  // as written between the quotes or angle brackets
  bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  // Group 1 is the opening delimiter and group 2 the path. The anchor passes over an include
  // behind "//". A file that cannot be opened simply yields no includes.
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::smatch match;
    if (std::regex_search(text, match, include))
      found.push_back({line, match[2].str(), match[1].str() == "\""});
  }
  return found;
}

}  // namespace

std::optional<LayerMap> LayerMap::Parse(const std::string& manifest, std::string* error) {
  LayerMap map;
  std::istringstream lines(manifest);
  std::string text;
  int line = 0;
  while (std::getline(lines, text)) {
    // Blank lines are counted too, so the number in an error matches the manifest text.
    ++line;
    std::istringstream words(text);
    Target target;
    if (!(words >> target.name)) continue;  // blank line
    if (!(words >> target.dir) || target.dir.empty() || target.dir[0] == '/') {
      if (error)
        *error = "line " + std::to_string(line) + ": target " + target.name + " has no relative folder";
      return std::nullopt;
    }
    for (std::string dep; words >> dep;) target.deps.push_back(dep);
    // A name maps to one index, so a repeat is refused. A folder may repeat, which is why _byDir
    // holds a list.
    if (map._byName.count(target.name)) {
      if (error) *error = "line " + std::to_string(line) + ": target " + target.name + " listed twice";
      return std::nullopt;
    }
    // Both indexes take the size before the push, which is the slot this target is about to fill.
    // The move comes last because name and dir are still read here.
    map._byName[target.name] = map._targets.size();
    map._byDir[target.dir].push_back(map._targets.size());
    map._targets.push_back(std::move(target));
  }
  return map;
}

std::optional<LayerMap> LayerMap::Load(const fs::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  // An empty file gives an empty string, which parses to a map without targets.
  text << in.rdbuf();
  return Parse(text.str(), error);
}

int LayerMap::RankOf(const std::string& dir) {
  // Lowest first; folders of one rank do not depend on each other except inside one folder tree.
  static const std::map<std::string, int> ranks = {
      {"engine", 0},    {"utils", 1},     {"coroutine", 2}, {"navigation", 3},  {"tq", 4},
      {"analytics", 5}, {"templates", 6}, {"game", 7},      {"leaderboard", 8}, {"debug", 9},
      {"app", 10},      {"server", 10},   {"tests", 11},    {"bench", 11},
  };
  // Ranks hang on the top folder alone: "engine/core" and "engine/platform/sdl" are both 0. An
  // unknown folder gets -1, below every known layer.
  auto found = ranks.find(TopFolder(dir));
  return found == ranks.end() ? -1 : found->second;
}

std::optional<std::string> LayerMap::OwnerOf(const std::string& path) const {
  // Climbs one folder at a time: "tests/game/support" becomes "tests/game" and stops there if that
  // has a target. An empty path has no owner.
  std::string dir = path;
  while (true) {
    if (_byDir.count(dir)) return dir;
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    dir.erase(slash);
  }
}

// The folder must have a target, or at() throws; IncludeProblems passes what OwnerOf returned. The
// returned reference stays valid while the cache grows, since std::map does not move its elements.
const std::set<std::string>& LayerMap::Reach(const std::string& dir) const {
  auto cached = _reach.find(dir);
  if (cached != _reach.end()) return cached->second;
  std::set<std::string> reach;
  std::set<size_t> seen;
  std::vector<size_t> todo;
  // All targets of the folder are starting points, so a dependency stated by one of them serves
  // every file there.
  for (size_t index : _byDir.at(dir)) todo.push_back(index);
  while (!todo.empty()) {
    const size_t index = todo.back();
    todo.pop_back();
    // Ends the walk on a cyclic manifest, which Parse accepts.
    if (!seen.insert(index).second) continue;
    reach.insert(_targets[index].dir);
    for (const std::string& dep : _targets[index].deps) {
      auto found = _byName.find(dep);
      if (found != _byName.end()) todo.push_back(found->second);
    }
  }
  return _reach[dir] = std::move(reach);
}

std::vector<std::string> LayerMap::SourceFiles(const fs::path& root) const {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && Skipped(it->path())) {
      // Without this call the next increment would still descend into the skipped folder.
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) {
      // Relative paths with forward slashes match the manifest's folders on every platform.
      files.push_back(fs::relative(it->path(), root).generic_string());
    }
  }
  // Directory order is unspecified; sorting keeps the problem lists in a stable order.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> LayerMap::IncludeProblems(const fs::path& root) const {
  std::vector<std::string> problems;
  for (const std::string& file : SourceFiles(root)) {
    const std::string folder = fs::path(file).parent_path().generic_string();
    const std::optional<std::string> owner = OwnerOf(folder);
    if (!owner) continue;  // not built in this configuration (the browser's files on the host)
    for (const Include& include : IncludesOf(root / file)) {
      // Quoted paths are resolved from the root, not from the including file's folder.
      if (!include.quoted || !fs::exists(root / include.path)) continue;
      const std::string target = fs::path(include.path).parent_path().generic_string();
      const std::optional<std::string> included = OwnerOf(target);
      if (!included || *included == *owner) continue;
      if (Within(*owner, "tests") && Within(target, "tests")) continue;  // shared test helpers
      if (Reach(*owner).count(*included)) continue;
      problems.push_back(file + ":" + std::to_string(include.line) + ": includes " + include.path + " but " +
                         *owner + " does not depend on " + *included);
    }
  }
  return problems;
}

std::vector<std::string> LayerMap::PlatformProblems(const fs::path& root) const {
  // Matched from the start of the path, so "SDL" covers "SDL.h" and "SDL2/SDL.h" but not
  // "game/SDL.h".
  static const std::regex platformLibrary(R"(^(SDL|GL/|GLES|EGL/|KHR/|curl/|emscripten))");
  static const std::regex serviceLibrary(R"(^(httplib\.h|sqlite3\.h|libpq-fe\.h|pqxx/|openssl/))");
  std::vector<std::string> problems;
  for (const std::string& file : SourceFiles(root)) {
    const bool platform = WithinAny(file, {"engine/platform", "app/desktop", "app/web",
                                           "tests/engine/platform", "tests/app/desktop", "tests/app/web"});
    const bool service =
        WithinAny(file, {"server", "tests/server", "bench/server", "tests/support/loopback"});
    for (const Include& include : IncludesOf(root / file)) {
      if (!platform && std::regex_search(include.path, platformLibrary)) {
        problems.push_back(file + ":" + std::to_string(include.line) + ": platform library " + include.path +
                           " outside engine/platform and the platform programs");
      }
      if (!service && std::regex_search(include.path, serviceLibrary)) {
        problems.push_back(file + ":" + std::to_string(include.line) + ": service library " + include.path +
                           " outside server/ and the tests' loopback server");
      }
    }
  }
  return problems;
}

std::vector<std::string> LayerMap::DependencyProblems() const {
  std::vector<std::string> problems;
  for (const Target& target : _targets) {
    // Rank -1 also makes this target's dependencies on known layers count as pointing upwards
    // below.
    if (RankOf(target.dir) < 0)
      problems.push_back(target.name + " (" + target.dir + ") is in no known layer");
    for (const std::string& dep : target.deps) {
      auto found = _byName.find(dep);
      if (found == _byName.end()) continue;  // a system library
      const Target& other = _targets[found->second];
      const std::string where =
          target.name + " (" + target.dir + ") depends on " + other.name + " (" + other.dir + ")";
      if (RankOf(target.dir) < RankOf(other.dir)) problems.push_back(where + ", a higher layer");
      // Ranks cannot catch this: engine/core and engine/platform/sdl share rank 0.
      if (IsPlatform(other.dir) && !IsPlatform(target.dir) &&
          !WithinAny(target.dir, {"app", "tests", "bench"})) {
        problems.push_back(where + ": only platforms, programs and tests reach a platform");
      }
      // Ranks miss this too, as server (10) lies above game (7) and level with app (10).
      if (Within(target.dir, "server") != Within(other.dir, "server") &&
          !WithinAny(target.dir, {"tests", "bench"})) {
        problems.push_back(where + ": the service and the game share no code");
      }
    }
  }
  // Depth-first search for a cycle among the recorded targets.
  std::vector<int> state(_targets.size(), 0);  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(size_t)> visit = [&](size_t index) {
    state[index] = 1;
    path.push_back(_targets[index].name);
    for (const std::string& dep : _targets[index].deps) {
      auto found = _byName.find(dep);
      if (found == _byName.end()) continue;
      // A dependency in state 1 is still on the path, so the find below succeeds and the text
      // starts at the cycle's first target, not at the search's root.
      if (state[found->second] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), dep); it != path.end(); ++it)
          cycle += *it + " -> ";
        problems.push_back("dependency cycle: " + cycle + dep);
      } else if (state[found->second] == 0) {
        visit(found->second);
      }
    }
    path.pop_back();
    state[index] = 2;
  };
  // One start may not reach every target, so each one still new begins its own search.
  for (size_t index = 0; index < _targets.size(); ++index) {
    if (state[index] == 0) visit(index);
  }
  return problems;
}

}  // namespace Layering
