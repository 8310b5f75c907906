/*
 * Plays the part of real storage with one optional image in memory. Each operation first checks
 * its own error text and, if one is set, fails before any state changes.
 */
#include "engine/storage/MemoryStorageBackend.h"

namespace Engine {

StorageBackend::ReadResult MemoryStorageBackend::Read() {
  if (!_readError.empty()) return ReadResult::Error(_readError);
  if (!_image) return ReadResult::NothingStored();
  return ReadResult::Found(*_image);
}

bool MemoryStorageBackend::Write(std::string_view image, std::string* error) {
  if (!_writeError.empty()) {
    if (error) *error = _writeError;
    return false;
  }
  _image = std::string(image);
  ++_writeCount;
  return true;
}

bool MemoryStorageBackend::KeepAside(std::string* keptAs, std::string* error) {
  if (!_keepAsideError.empty()) {
    if (error) *error = _keepAsideError;
    return false;
  }
  _keptAside.push_back(_image.value_or(""));
  // The next Read then reports nothing stored.
  _image.reset();
  // Counted after the push, so the first is slot 1.
  if (keptAs) *keptAs = "memory slot " + std::to_string(_keptAside.size());
  return true;
}

}  // namespace Engine
