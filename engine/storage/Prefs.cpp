/*
 * Gives static access to one KeyValueStore chosen through Bind. Reads go to the bound store, or
 * give the default when there is none. Writes and saves get the store from Writable, which logs
 * the first dropped call and stays quiet about later ones until Bind is called again. The store is
 * not owned here, so it must outlive its binding: bind null or another store before destroying it.
 */
#include "engine/storage/Prefs.h"

#include "engine/log/Debug.h"
#include "engine/storage/KeyValueStore.h"

namespace Engine {
namespace {

struct Binding {
  KeyValueStore* store = nullptr;
  bool reportedUnbound = false;
};

// A static inside the function is built on first use, so calls made while other globals are being
// constructed find it ready.
Binding& Current() {
  static Binding binding;
  return binding;
}

// The bound store for a write, or null after reporting (once) that the write is dropped.
KeyValueStore* Writable(const std::string& call) {
  Binding& binding = Current();
  if (binding.store) return binding.store;
  if (!binding.reportedUnbound) {
    binding.reportedUnbound = true;
    Debug::LogError("Prefs: no store is bound; " + call + " and later writes are not stored");
  }
  return nullptr;
}

// Builds the call's text only when it is about to be reported.
KeyValueStore* Writable(const char* operation, std::string_view key) {
  if (KeyValueStore* store = Current().store) return store;
  return Writable(std::string(operation) + "(\"" + std::string(key) + "\")");
}

}  // namespace

void Prefs::Bind(KeyValueStore* store) {
  Current().store = store;
  // Each Bind, also one with null, allows one new report.
  Current().reportedUnbound = false;
}

KeyValueStore* Prefs::Bound() {
  return Current().store;
}

bool Prefs::HasKey(std::string_view key) {
  KeyValueStore* store = Bound();
  // Without a store every key counts as missing, and unlike a write this is not reported.
  return store && store->HasKey(key);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  KeyValueStore* store = Bound();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  KeyValueStore* store = Bound();
  return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  KeyValueStore* store = Bound();
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

std::optional<StorageImage::Value> Prefs::GetValue(std::string_view key) {
  KeyValueStore* store = Bound();
  return store ? store->GetValue(key) : std::nullopt;
}

void Prefs::SetInt(std::string_view key, int value) {
  if (KeyValueStore* store = Writable("SetInt", key)) store->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (KeyValueStore* store = Writable("SetFloat", key)) store->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (KeyValueStore* store = Writable("SetString", key)) {
    store->SetString(key, value);
  }
}

void Prefs::DeleteKey(std::string_view key) {
  if (KeyValueStore* store = Writable("DeleteKey", key)) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (KeyValueStore* store = Writable("DeleteAll()")) store->DeleteAll();
}

// Returns false when no store is bound, and that counts as a dropped write for the report.
bool Prefs::Save() {
  KeyValueStore* store = Writable("Save()");
  return store && store->Save();
}

bool Prefs::SaveAndSeal() {
  KeyValueStore* store = Writable("SaveAndSeal()");
  return store && store->SaveAndSeal();
}

}  // namespace Engine
