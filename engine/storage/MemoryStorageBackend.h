#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StorageBackend.h"

namespace Engine {

// Keeps the image in memory: for tests and headless runs. Failures can be switched on to exercise the
// store's error paths.
class MemoryStorageBackend : public StorageBackend {
 public:
  MemoryStorageBackend() = default;
  explicit MemoryStorageBackend(std::string image) : _image(std::move(image)) {}

  ReadResult Read() override;
  bool Write(std::string_view image, std::string* error) override;
  bool KeepAside(std::string* keptAs, std::string* error) override;
  std::string Describe() const override { return "memory storage"; }

  // The stored image; nullopt when nothing is stored.
  const std::optional<std::string>& Image() const { return _image; }
  void SetImage(std::optional<std::string> image) { _image = std::move(image); }
  // Images moved aside by KeepAside, oldest first.
  const std::vector<std::string>& KeptAside() const { return _keptAside; }
  // Number of successful writes.
  int WriteCount() const { return _writeCount; }

  // A non-empty reason makes every later call of that kind fail with it; empty restores success.
  void SetReadError(std::string reason) { _readError = std::move(reason); }
  void SetWriteError(std::string reason) { _writeError = std::move(reason); }
  void SetKeepAsideError(std::string reason) { _keepAsideError = std::move(reason); }

 private:
  std::optional<std::string> _image;
  std::vector<std::string> _keptAside;
  std::string _readError;
  std::string _writeError;
  std::string _keepAsideError;
  int _writeCount = 0;
};

}  // namespace Engine
