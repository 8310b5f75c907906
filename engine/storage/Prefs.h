#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageImage.h"

namespace Engine {

class KeyValueStore;

// Static access to the running context's key/value store, for game code. With no store bound, reads
// give their defaults and writes are dropped with one logged error (until a store is bound again).
class Prefs {
 public:
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // The value under key in whatever type it has; nullopt for a missing key or no store.
  static std::optional<StorageImage::Value> GetValue(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the bound store now if it has changes; false when that fails or nothing is bound.
  static bool Save();
  // Saves, then writes nothing more this run (KeyValueStore::SaveAndSeal); false when the save failed.
  static bool SaveAndSeal();

  // The context binds its store while it runs; Bind(nullptr) unbinds. The store must outlive the binding.
  static void Bind(KeyValueStore* store);
  static KeyValueStore* Bound();
};

}  // namespace Engine
