#pragma once

#include <string>
#include <string_view>

#include "engine/storage/StorageBackend.h"

namespace Engine {

// Keeps the key/value store's image in the browser's local storage under one key. A setItem replaces
// the value whole, so a closed tab never leaves half an image. Storage the page may not use (private
// modes, a full quota) is reported as a failure, never thrown into the game.
class LocalStorageBackend : public StorageBackend {
 public:
  explicit LocalStorageBackend(std::string key) : _key(std::move(key)) {}

  ReadResult Read() override;
  bool Write(std::string_view image, std::string* error) override;
  // Copies the image to "<key>.corrupt-<milliseconds since 1970>" and removes it from the key.
  bool KeepAside(std::string* keptAs, std::string* error) override;
  std::string Describe() const override { return "localStorage['" + _key + "']"; }

  const std::string& Key() const { return _key; }

 private:
  std::string _key;
};

}  // namespace Engine
