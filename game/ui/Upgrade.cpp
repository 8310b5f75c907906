/*
 * Reads upgrade definitions from JSON text and rejects an asset at its first fault. LoadAll hands
 * each text of a resource folder to FromJson, which parses it, pulls the members through Reader
 * and then checks the title and the maximum level. A fault is logged with the source name and
 * gives nullopt, so one bad asset is dropped while the rest still load. Setup stands apart: it
 * sizes the cost table and loading does not call it.
 */
#include "game/ui/Upgrade.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

namespace CpiTemplate::Game::Scripts::Models {
namespace {

using nlohmann::json;

// The JSON library stores parsed non-negative integers as unsigned, and is_number_integer accepts
// those too, so the unsigned case comes first and is compared in its own type. 2147483648 is
// refused as one above the int maximum, and 40.0 is refused because it is a float.
bool FitsInt(const json& value) {
  if (value.is_number_unsigned())
    return value.get<json::number_unsigned_t>() <=
           static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max());
  if (!value.is_number_integer()) return false;
  auto number = value.get<json::number_integer_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// Reads the asset's members, collecting the first fault.
class Reader {
 public:
  Reader(const json& object, std::string_view source) : _object(object), _source(source) {}

  // The result is always false, so a reading method can log and fail in one expression.
  bool Fail(const std::string& what) {
    Engine::Debug::LogError(_source + ": " + what + "; the upgrade is skipped");
    return false;
  }

  bool String(const char* name, std::string& out, bool required) {
    auto it = _object.find(name);
    // An absent optional member counts as success and leaves out untouched, which keeps the
    // default of the Upgrade field.
    if (it == _object.end()) return !required || Fail(std::string("missing \"") + name + "\"");
    if (!it->is_string()) return Fail(std::string("\"") + name + "\" must be a string");
    out = it->get<std::string>();
    return true;
  }

  bool Int(const char* name, int& out, bool required) {
    auto it = _object.find(name);
    if (it == _object.end()) return !required || Fail(std::string("missing \"") + name + "\"");
    if (!FitsInt(*it)) return Fail(std::string("\"") + name + "\" must be an integer");
    out = it->get<int>();
    return true;
  }

  bool Bool(const char* name, bool& out) {
    auto it = _object.find(name);
    if (it == _object.end()) return true;
    if (!it->is_boolean()) return Fail(std::string("\"") + name + "\" must be true or false");
    out = it->get<bool>();
    return true;
  }

  bool IntList(const char* name, std::vector<int>& out) {
    auto it = _object.find(name);
    if (it == _object.end()) return true;
    if (!it->is_array()) return Fail(std::string("\"") + name + "\" must be a list of integers");
    // Gathered aside, so that out keeps its contents when a later item is refused.
    std::vector<int> values;
    for (const json& item : *it) {
      if (!FitsInt(item)) return Fail(std::string("\"") + name + "\" must be a list of integers");
      values.push_back(item.get<int>());
    }
    out = std::move(values);
    return true;
  }

 private:
  // Only a reference: the parsed object must outlive the reader.
  const json& _object;
  std::string _source;
};

}  // namespace

void Upgrade::Setup() {
  // An unlocked upgrade with MaximumLevel 40 gets 40 zeros, replacing any costs it had. The test
  // for a positive maximum matters because a negative one cast to size_t would become a huge
  // length.
  if (!LockCostArraySetup) costs.assign(MaximumLevel > 0 ? static_cast<size_t>(MaximumLevel) : 0u, 0);
  LockCostArraySetup = true;
  // Runs for a locked table too: three authored costs make MaximumLevel 3.
  MaximumLevel = static_cast<int>(costs.size());
}

std::optional<Upgrade> Upgrade::FromJson(std::string_view text, std::string_view source) {
  std::optional<json> parsed = Engine::JsonUtility::Parse(text);
  if (!parsed) {
    Engine::Debug::LogError(std::string(source) + ": not valid JSON; the upgrade is skipped");
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    Engine::Debug::LogError(std::string(source) + ": must be an object; the upgrade is skipped");
    return std::nullopt;
  }
  Reader read(*parsed, source);
  Upgrade upgrade;
  // The && chain stops at the first failing member, so a faulty asset logs a single error here and
  // the order of the calls decides which.
  bool ok =
      read.String("Title", upgrade.Title, true) && read.String("Icon", upgrade.Icon, false) &&
      read.String("ButtonBG", upgrade.ButtonBG, false) && read.String("TitleBG", upgrade.TitleBG, false) &&
      read.Int("MaximumLevel", upgrade.MaximumLevel, true) && read.IntList("costs", upgrade.costs) &&
      read.IntList("values", upgrade.values) && read.Bool("LockCostArraySetup", upgrade.LockCostArraySetup);
  if (!ok) return std::nullopt;
  // Levels start at 1, so an empty title or a maximum below 1 can only be an authoring slip.
  if (upgrade.Title.empty()) {
    read.Fail("\"Title\" is empty");
    return std::nullopt;
  }
  if (upgrade.MaximumLevel < 1) {
    read.Fail("\"MaximumLevel\" must be at least 1");
    return std::nullopt;
  }
  return upgrade;
}

std::vector<Upgrade> Upgrade::LoadAll(std::string_view folder) {
  std::vector<Upgrade> upgrades;
  for (const auto& asset : Engine::Resources::LoadAllText(folder)) {
    std::string source = std::string(folder) + "/" + asset.name + ".json";
    if (std::optional<Upgrade> upgrade = FromJson(asset.text, source))
      upgrades.push_back(std::move(*upgrade));
  }
  return upgrades;
}

}  // namespace CpiTemplate::Game::Scripts::Models
