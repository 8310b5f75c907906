/*
 * Holds the untemplated half of the serializer: parsing, printing, merging and the shared failure
 * message. Both reading templates start with Parse, which turns the library's exceptions into a
 * log line and nullopt; only FromJsonOverwrite goes on to MergeInto, with a JSON copy of the
 * record as the target.
 */
#include "engine/json/JsonUtility.h"

#include "engine/log/Debug.h"

namespace Engine {

std::optional<nlohmann::json> JsonUtility::Parse(std::string_view text) {
  bool tooDeep = false;
  nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
    // The outermost container starts at depth 0, so 256 nested levels pass and the 257th sets the
    // flag.
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
      tooDeep = true;
    }
    // Once too deep, keep nothing, so that no deep value is ever built.
    return !tooDeep;
  };
  try {
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    // Values dropped by the callback raise no exception, so only the flag tells this failure from
    // a normal result.
    if (tooDeep) {
      Debug::LogError("JsonUtility: cannot parse JSON: nested deeper than " + std::to_string(kMaxDepth) +
                      " levels");
      return std::nullopt;
    }
    return parsed;
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError(std::string("JsonUtility: cannot parse JSON: ") + e.what());
    return std::nullopt;
  }
}

std::string JsonUtility::Dump(const nlohmann::json& value, bool pretty) {
  const int indent = pretty ? 4 : -1;
  try {
    return value.dump(indent);
  } catch (const nlohmann::json::type_error&) {
    // Only invalid UTF-8 makes dump throw.
    Debug::LogWarning("JsonUtility: a string is not valid UTF-8; its bad bytes are written as U+FFFD");
    // The strict dump runs first so that the warning appears only when bytes really are replaced.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

void JsonUtility::MergeInto(nlohmann::json& target, nlohmann::json&& patch) {
  if (!target.is_object() || !patch.is_object()) {
    target = std::move(patch);
    return;
  }
  for (auto member = patch.begin(); member != patch.end(); ++member) {
    // operator[] creates a missing member as null, which is not an object, so the nested call
    // simply assigns the patch's value. Patching {"a":{"x":1,"y":2}} with {"a":{"x":5}} changes x
    // and keeps y.
    MergeInto(target[member.key()], std::move(member.value()));
  }
}

void JsonUtility::LogFailure(const char* operation, const std::exception& error) {
  Debug::LogError(std::string("JsonUtility.") + operation + ": " + error.what());
}

}  // namespace Engine
