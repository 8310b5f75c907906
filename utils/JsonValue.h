#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelkoUtils {

class JsonObject;

// One value read by Json::Deserialize: null, a bool, a 64-bit integer (a number written without a
// "."), a double, a string, a list or an object (names in the order they first appeared). Values are
// immutable and cheap to copy: lists and objects are shared.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Double, String, Array, Object };
  using Array = std::vector<JsonValue>;

  JsonValue() = default;
  explicit JsonValue(bool value) : _kind(Kind::Bool), _bool(value) {}
  explicit JsonValue(int64_t value) : _kind(Kind::Integer), _integer(value) {}
  explicit JsonValue(double value) : _kind(Kind::Double), _double(value) {}
  explicit JsonValue(std::string value) : _kind(Kind::String), _string(std::move(value)) {}
  explicit JsonValue(Array value);
  explicit JsonValue(JsonObject value);

  Kind kind() const { return _kind; }
  bool IsNull() const { return _kind == Kind::Null; }
  bool IsBool() const { return _kind == Kind::Bool; }
  bool IsInteger() const { return _kind == Kind::Integer; }
  bool IsDouble() const { return _kind == Kind::Double; }
  bool IsString() const { return _kind == Kind::String; }
  bool IsArray() const { return _kind == Kind::Array; }
  bool IsObject() const { return _kind == Kind::Object; }

  // Each gives its kind's value, or the type's empty value for another kind.
  bool AsBool() const { return _bool; }
  int64_t AsInteger() const { return _integer; }
  double AsDouble() const { return _double; }
  const std::string& AsString() const { return _string; }
  const Array& AsArray() const;
  const JsonObject& AsObject() const;

  // The value's ordinary text: "True"/"False", decimal digits, the shortest round-trip text of a
  // double, the string itself, "" for null, JSON text for lists and objects.
  std::string ToText() const;
  // Compact JSON text.
  std::string ToJson() const;

 private:
  Kind _kind = Kind::Null;
  bool _bool = false;
  int64_t _integer = 0;
  double _double = 0.0;
  std::string _string;
  std::shared_ptr<const Array> _array;
  std::shared_ptr<const JsonObject> _object;
};

}  // namespace ZelkoUtils
