/*
 * Turns a request path into the bytes of a file below one root folder. Find normalizes the path,
 * refuses one that climbs out, resolves symbolic links and compares the result with the root set
 * by the constructor. It then looks for a compressed sibling that the client accepts and falls
 * back to the plain file. An empty root makes every lookup fail.
 */
#include "server/StaticSite.h"

#include <fstream>
#include <sstream>

namespace Server {

namespace {

// The name must match exactly: `*` or another letter case does not count. "gzip;q=0.5" is accepted
// because a digit from 1 to 9 follows the semicolon, while "gzip;q=0.0" is refused.
bool Accepts(const std::string& acceptEncoding, const std::string& coding) {
  size_t start = 0;
  while (start < acceptEncoding.size()) {
    size_t end = acceptEncoding.find(',', start);
    if (end == std::string::npos) end = acceptEncoding.size();
    std::string item = acceptEncoding.substr(start, end - start);
    start = end + 1;
    const size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name != coding) continue;
    // "q=0" refuses the coding.
    if (semicolon != std::string::npos && item.find("q=0", semicolon) != std::string::npos &&
        item.find_first_of("123456789", semicolon) == std::string::npos) {
      return false;
    }
    return true;
  }
  return false;
}

// An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

StaticSite::StaticSite(std::filesystem::path root) {
  if (root.empty()) return;
  std::error_code ec;
  root_ = std::filesystem::weakly_canonical(root, ec);
  if (ec) root_ = root;
}

std::string StaticSite::ContentType(const std::string& extension) {
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".json") return "application/json";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".png") return "image/png";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".ico") return "image/x-icon";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::optional<StaticSite::File> StaticSite::Find(const std::string& path,
                                                 const std::string& acceptEncoding) const {
  if (root_.empty() || path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
    return std::nullopt;
  std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
  if (relative.empty() || relative == ".") relative = "index.html";
  // Normalizing has already folded inner pairs: "/a/../b" arrives here as "b", so a ".." that
  // remains climbs above the root.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::path full = root_ / relative;
  if (std::filesystem::is_directory(full, ec)) full /= "index.html";
  // A symbolic link must not lead out of the site folder.
  const auto resolved = std::filesystem::weakly_canonical(full, ec);
  if (ec) return std::nullopt;
  // Paths are compared part by part, so root /site does not match /site2. A request like "//etc/x"
  // also ends here, because joining an absolute path replaces the root.
  const auto [rootEnd, unused] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  if (rootEnd != root_.end()) return std::nullopt;

  File file;
  file.contentType = ContentType(resolved.extension().string());
  // Brotli is tried first and wins when both are accepted, whatever their q weights.
  for (const auto& [coding, suffix] : {std::pair<std::string, std::string>{"br", ".br"}, {"gzip", ".gz"}}) {
    if (!Accepts(acceptEncoding, coding)) continue;
    if (auto body = ReadFile(resolved.string() + suffix)) {
      file.body = std::move(*body);
      file.encoding = coding;
      return file;
    }
  }
  auto body = ReadFile(resolved);
  if (!body) return std::nullopt;
  file.body = std::move(*body);
  return file;
}

}  // namespace Server
