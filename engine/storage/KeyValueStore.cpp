/*
 * Holds typed values in memory and saves them through a backend as one image. Two maps with the
 * same keys are kept in step: the values that getters read, and their encoded entries, which Save
 * joins into the image. Setters go through Assign, where a real change marks the store dirty until
 * a save succeeds. Load starts everything afresh and decides whether the store may write at all.
 */
#include "engine/storage/KeyValueStore.h"

#include <cstring>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/storage/MemoryStorageBackend.h"

namespace Engine {
namespace {

bool SameValue(const StorageImage::Value& a, const StorageImage::Value& b) {
  // Type is part of the value: the float 1.0 set over the int 1 is a change.
  if (a.index() != b.index()) return false;
  // Bitwise for floats, so that -0 after 0, or one NaN after another, still counts as a change.
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    // The same NaN bits set twice count as unchanged, which == would deny.
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<StorageBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<MemoryStorageBackend>()) {
  // The result can be dropped, because _memoryOnly remembers whether saving is possible.
  Load();
}

// The pointer leads into _values, so don't hold it across a change or a Load; the getters copy
// from it at once.
const StorageImage::Value* KeyValueStore::Find(std::string_view key) const {
  auto found = _values.find(key);
  return found == _values.end() ? nullptr : &found->second;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

// Types are not converted: a key holding the float 2.0 gives defaultValue here, not 2.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const auto* value = Find(key);
  const int* held = value ? std::get_if<int>(value) : nullptr;
  return held ? *held : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find(key);
  const float* held = value ? std::get_if<float>(value) : nullptr;
  return held ? *held : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find(key);
  const std::string* held = value ? std::get_if<std::string>(value) : nullptr;
  return held ? *held : std::string(defaultValue);
}

std::optional<StorageImage::Value> KeyValueStore::GetValue(std::string_view key) const {
  const auto* value = Find(key);
  return value ? std::optional<StorageImage::Value>(*value) : std::nullopt;
}

// Both checks come before either map is touched, so a refused call leaves the old value in place
// and the store no dirtier than it was.
void KeyValueStore::Assign(std::string_view key, StorageImage::Value value) {
  if (!StorageImage::IsValidUtf8(key)) {
    Debug::LogError("storage: a key that is not valid UTF-8 was refused");
    return;
  }
  if (const auto* text = std::get_if<std::string>(&value); text && !StorageImage::IsValidUtf8(*text)) {
    Debug::LogError("storage: the string for key \"" + std::string(key) +
                    "\" is not valid UTF-8 and was refused");
    return;
  }
  auto found = _values.find(key);
  // Setting an equal value again causes no write at the next save.
  if (found != _values.end() && SameValue(found->second, value)) return;
  // Must come before the value is moved into _values below.
  std::string entry = StorageImage::EncodeEntry(key, value);
  if (found == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
    _encoded.emplace(std::string(key), std::move(entry));
  } else {
    found->second = std::move(value);
    // find is not checked, here or in DeleteKey: a key in _values is also in _encoded. Code that
    // changes one map must change the other.
    _encoded.find(key)->second = std::move(entry);
  }
  _dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Assign(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Assign(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Assign(key, std::string(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found == _values.end()) return;
  _values.erase(found);
  _encoded.erase(_encoded.find(key));
  _dirty = true;
}

// Deleting from an empty store is no change, so it causes no write.
void KeyValueStore::DeleteAll() {
  if (_values.empty()) return;
  _values.clear();
  _encoded.clear();
  _dirty = true;
}

// Memory-only is tested first, so such a store returns false even when nothing has changed. A
// failed write leaves _dirty set, and the next call tries again.
bool KeyValueStore::Save() {
  if (_memoryOnly) return false;
  if (!_dirty || _sealed) return true;
  std::string error;
  if (!_backend->Write(StorageImage::Assemble(_encoded), &error)) {
    if (!_saveFailing) {
      Debug::LogError("storage: could not save to " + _backend->Describe() + " (" + error +
                      "); keeping the changes in memory and retrying");
    }
    _saveFailing = true;
    return false;
  }
  // Logged only when a failed save came before, to close that run of errors.
  if (_saveFailing) Debug::Log("storage: saved to " + _backend->Describe() + " again");
  _saveFailing = false;
  _dirty = false;
  return true;
}

bool KeyValueStore::SaveAndSeal() {
  const bool saved = Save();
  // Set after Save, which writes nothing once sealed, and set whatever Save returned.
  _sealed = true;
  return saved;
}

// Unsaved changes are discarded, and the flags are cleared so that a sealed or memory-only store
// can save again.
bool KeyValueStore::Load() {
  _sealed = false;
  _values.clear();
  _encoded.clear();
  _dirty = false;
  _memoryOnly = false;
  _saveFailing = false;

  StorageBackend::ReadResult read = _backend->Read();
  std::string reason;
  switch (read.status) {
    case StorageBackend::ReadResult::Status::Nothing:
      return true;
    case StorageBackend::ReadResult::Status::Image:
      // A failed decode leaves the maps empty and goes on to the keep-aside step, as a failed read
      // does.
      if (auto values = StorageImage::Decode(read.text, &reason)) {
        _values = std::move(*values);
        for (const auto& [key, value] : _values) _encoded.emplace(key, StorageImage::EncodeEntry(key, value));
        return true;
      }
      break;
    case StorageBackend::ReadResult::Status::Failed:
      // For a failed read, text carries the reason instead of an image.
      reason = std::move(read.text);
      break;
  }

  std::string keptAs;
  std::string keepError;
  if (_backend->KeepAside(&keptAs, &keepError)) {
    Debug::LogError("storage: " + _backend->Describe() + " is unreadable (" + reason + "); kept it as " +
                    keptAs + " and started empty");
  } else {
    // Blocks Save until the next Load, since a write would replace the image that could not be
    // moved.
    _memoryOnly = true;
    Debug::LogError("storage: " + _backend->Describe() + " is unreadable (" + reason +
                    ") and could not be kept aside (" + keepError +
                    "); started empty and will not save this run, so that it is not overwritten");
  }
  return false;
}

}  // namespace Engine
