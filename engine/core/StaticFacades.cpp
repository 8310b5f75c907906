#include "engine/core/StaticFacades.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/Debug.h"

namespace Engine {
namespace {

struct Entry {
  std::string name;
  StaticFacades::Reset reset;
};

// Built on first use: registrars run during static initialisation, in any order.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void StaticFacades::Register(std::string_view name, Reset reset) {
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  if (it != entries.end()) {
    it->reset = std::move(reset);
    return;
  }
  entries.push_back({std::string(name), std::move(reset)});
}

void StaticFacades::ResetAll() {
  // A reset may register another facade (a first use): run over a copy of the list.
  std::vector<Entry> entries = Entries();
  for (const Entry& entry : entries) {
    if (!entry.reset) continue;
    try {
      entry.reset();
    } catch (const std::exception& e) {
      Debug::LogError("StaticFacades: the reset of " + entry.name + " threw: " + e.what());
    } catch (...) {
      Debug::LogError("StaticFacades: the reset of " + entry.name + " threw");
    }
  }
}

std::vector<std::string> StaticFacades::Names() {
  std::vector<std::string> names;
  for (const Entry& entry : Entries()) names.push_back(entry.name);
  return names;
}

}  // namespace Engine
