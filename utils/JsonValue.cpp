/*
 * Holds the parts of JsonValue that need JsonObject as a complete type, and the conversions to
 * text. ToText writes scalars itself and passes lists and objects to ToJson, which copies the tree
 * into an nlohmann value and dumps that.
 */
#include "utils/JsonValue.h"

#include <nlohmann/json.hpp>

#include "engine/text/NumberFormatter.h"
#include "utils/JsonObject.h"

namespace ZelkoUtils {

JsonValue::JsonValue(Array value)
    : _kind(Kind::Array), _array(std::make_shared<const Array>(std::move(value))) {}

JsonValue::JsonValue(JsonObject value)
    : _kind(Kind::Object), _object(std::make_shared<const JsonObject>(std::move(value))) {}

const JsonValue::Array& JsonValue::AsArray() const {
  // Static, so the reference returned for another kind stays valid after the call.
  static const Array empty;
  return _array ? *_array : empty;
}

const JsonObject& JsonValue::AsObject() const {
  static const JsonObject empty;
  return _object ? *_object : empty;
}

std::string JsonValue::ToText() const {
  switch (_kind) {
    case Kind::Null:
      return "";
    case Kind::Bool:
      return _bool ? "True" : "False";
    case Kind::Integer:
      return std::to_string(_integer);
    case Kind::Double:
      return Engine::NumberFormatter::FormatDouble(_double, "R");
    case Kind::String:
      return _string;
    case Kind::Array:
    case Kind::Object:
      return ToJson();
  }
  return "";
}

namespace {

// Recurses once per nesting level. The ordered type keeps members in insertion order, where plain
// nlohmann::json would sort them by name.
nlohmann::ordered_json ToNlohmann(const JsonValue& value) {
  switch (value.kind()) {
    case JsonValue::Kind::Null:
      return nullptr;
    case JsonValue::Kind::Bool:
      return value.AsBool();
    case JsonValue::Kind::Integer:
      return value.AsInteger();
    case JsonValue::Kind::Double:
      return value.AsDouble();
    case JsonValue::Kind::String:
      return value.AsString();
    case JsonValue::Kind::Array: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const JsonValue& item : value.AsArray()) list.push_back(ToNlohmann(item));
      return list;
    }
    case JsonValue::Kind::Object: {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      for (const auto& [name, member] : value.AsObject().Members()) object[name] = ToNlohmann(member);
      return object;
    }
  }
  return nullptr;
}

}  // namespace

std::string JsonValue::ToJson() const {
  // An indent of -1 keeps everything on one line, and false leaves non-ASCII text unescaped. With
  // replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return ToNlohmann(*this).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ZelkoUtils
