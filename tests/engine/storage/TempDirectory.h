/*
 * Gives a test its own scratch directory: the constructor makes it, the file helpers take names
 * relative to it, and the destructor deletes it.
 */
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDirectory {
 public:
  TempDirectory() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array; if it fails, _path
    // stays empty.
    char pattern[] = "/tmp/brakkor-storage-XXXXXX";
    if (::mkdtemp(pattern)) _path = pattern;
  }
  ~TempDirectory() {
    // With an error_code, a file system error is not thrown out of the destructor.
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  // A copy would delete the directory while the other object still used it.
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

  // The names in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(*this / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::string _path;
};

}  // namespace Engine::Testing
