#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Server {

// Serves the web game's files from one folder. A file compressed at build time (NAME.br, NAME.gz) is sent
// instead of NAME when the request accepts that encoding.
class StaticSite {
 public:
  struct File {
    std::string body;
    std::string contentType;
    std::string encoding;  // "", "br" or "gzip"
  };

  explicit StaticSite(std::filesystem::path root);

  bool Enabled() const { return !root_.empty(); }
  // Returns nullopt for a path outside the folder, a missing file or a folder without index.html.
  std::optional<File> Find(const std::string& path, const std::string& acceptEncoding) const;

  static std::string ContentType(const std::string& extension);

 private:
  std::filesystem::path root_;
};

}  // namespace Server
