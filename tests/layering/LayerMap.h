#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Layering {

// The build's targets with their folders and stated dependencies (the manifest the build writes),
// and the rules the source tree must keep against them. Every check returns its problems, one line
// each, naming the file or target at fault; an empty list means the rule holds.
class LayerMap {
 public:
  struct Target {
    std::string name;
    std::string dir;  // relative to the repository root, "/"-separated
    std::vector<std::string> deps;
  };

  // Reads "name dir dep..." lines; a malformed line is an error (std::nullopt, the reason in *error).
  static std::optional<LayerMap> Parse(const std::string& manifest, std::string* error);
  static std::optional<LayerMap> Load(const std::filesystem::path& file, std::string* error);

  const std::vector<Target>& Targets() const { return _targets; }

  // Each quoted include of a file owned by another folder must be owned by one of the folders its own
  // folder's targets depend on (directly or through their dependencies). Tests may include test helpers.
  std::vector<std::string> IncludeProblems(const std::filesystem::path& root) const;
  // Platform libraries (windowing, GL, the browser, HTTP clients) only under engine/platform and the
  // programs that drive a platform; the service's libraries (HTTP server, databases) only in server/
  // and the client tests' loopback server (tests/support/loopback).
  std::vector<std::string> PlatformProblems(const std::filesystem::path& root) const;
  // Stated dependencies point down the layers, the platforms are reached only from the platforms, the
  // programs and the tests, the service links nothing of the game, and there is no cycle.
  std::vector<std::string> DependencyProblems() const;

  // The folder owning a repository path: the nearest folder (itself or an ancestor) with a target.
  std::optional<std::string> OwnerOf(const std::string& path) const;
  // Where a folder sits: its rank in the layer order (a folder may depend on its own rank or lower).
  static int RankOf(const std::string& dir);

 private:
  std::vector<std::string> SourceFiles(const std::filesystem::path& root) const;
  const std::set<std::string>& Reach(const std::string& dir) const;

  std::vector<Target> _targets;
  std::map<std::string, size_t> _byName;              // index into _targets
  std::map<std::string, std::vector<size_t>> _byDir;  // folder -> its targets
  mutable std::map<std::string, std::set<std::string>> _reach;
};

}  // namespace Layering
