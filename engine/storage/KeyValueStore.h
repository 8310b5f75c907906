#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageBackend.h"
#include "engine/storage/StorageImage.h"

namespace Engine {

// The game's persistent key/value store of int, float and string values. Changes stay in memory and
// mark the store dirty; the frame loop calls SaveIfDirty() at the end of a frame and on pause/quit.
//
// An unreadable stored image is never overwritten: the store asks its backend to keep it aside, logs
// one error and starts empty. If it cannot be kept aside, the store runs memory-only (Save() returns
// false) for as long as it is not loaded again, so the only copy survives.
class KeyValueStore {
 public:
  // Owns the backend and loads from it at once. A null backend stands for an empty memory backend.
  explicit KeyValueStore(std::unique_ptr<StorageBackend> backend);

  bool HasKey(std::string_view key) const;
  // A missing key, or one holding another type, gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // The value under key in whatever type it has; nullopt for a missing key.
  std::optional<StorageImage::Value> GetValue(std::string_view key) const;

  // Replaces the value, whatever type it had. Keys and strings must be valid UTF-8: others are refused
  // with an error, since they could not be stored.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Whether there are changes the backend does not hold yet.
  bool IsDirty() const { return _dirty; }
  // Whether saving is possible this run (false after an unreadable image could not be kept aside).
  bool CanSave() const { return !_memoryOnly; }
  // Writes now if dirty; true when the backend then holds the current contents. A failure logs one
  // error per run of failures (naming the backend and the reason) and leaves the store dirty.
  bool Save();
  // Saves, then writes nothing more for this run: later changes stay in memory and every Save()
  // reports success without writing. For a wipe before a quit, which the game's own quit-time saves
  // must not undo. Load() lifts it.
  bool SaveAndSeal();
  bool IsSealed() const { return _sealed; }
  // The frame loop's end-of-frame flush and the pause/quit flush: same as Save().
  bool SaveIfDirty() { return Save(); }
  // Replaces the contents with the backend's image (empty when nothing is stored or it is unreadable).
  // True when the image was read, or nothing was stored.
  bool Load();

  size_t Count() const { return _values.size(); }
  StorageBackend& Backend() { return *_backend; }

 private:
  void Assign(std::string_view key, StorageImage::Value value);
  const StorageImage::Value* Find(std::string_view key) const;

  std::unique_ptr<StorageBackend> _backend;
  StorageImage::Values _values;
  // _values as the image writes them, kept up to date by every change so a save only joins them.
  StorageImage::Entries _encoded;
  bool _dirty = false;
  bool _memoryOnly = false;
  bool _saveFailing = false;
  bool _sealed = false;
};

}  // namespace Engine
