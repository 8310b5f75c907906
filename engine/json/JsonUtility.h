#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// The engine's serializer of plain records, a thin layer over nlohmann::json that never throws: bad text
// or a value of the wrong type is logged with the reason and reported by the return value.
//
// A record opts in next to its definition, in its own namespace; fields missing from the text keep their
// defaults, so give every field a default member initializer:
//   struct Settings { int level = 1; float volume = 0.8f; std::string name; };
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Settings, level, volume, name)
//   JsonUtility::FromJson<Settings>(R"({"level":3})");  // level 3, volume 0.8f, name ""
//
// Text never depends on the process locale. Floats are written with the digits of their exact value
// (0.1f as 0.10000000149011612), so they read back bit for bit; NaN and the infinities have no JSON
// form and are written as null, which then fails to read back into a number. Members come out in name
// order. Numbers convert between integer and floating fields as nlohmann::json converts them.
class JsonUtility {
 public:
  // The record as JSON text (pretty: indented by four spaces). Strings that are not valid UTF-8 get
  // U+FFFD in place of the bad bytes, with a warning; "" if the record's to_json throws.
  template <class T>
  static std::string ToJson(const T& record, bool pretty = false) {
    try {
      return Dump(nlohmann::json(record), pretty);
    } catch (const std::exception& e) {
      LogFailure("ToJson", e);
      return {};
    }
  }

  // A new record read from the text, or nullopt when the text does not parse or does not fit the record.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    std::optional<nlohmann::json> parsed = Parse(text);
    if (!parsed) return std::nullopt;
    try {
      return parsed->template get<T>();
    } catch (const std::exception& e) {
      LogFailure("FromJson", e);
      return std::nullopt;
    }
  }

  // Overwrites the record's fields that the text names, keeping the others as they are (also inside
  // nested records). All or nothing: on failure the record is untouched and false is returned.
  template <class T>
  static bool FromJsonOverwrite(std::string_view text, T& record) {
    std::optional<nlohmann::json> parsed = Parse(text);
    if (!parsed) return false;
    try {
      nlohmann::json merged(record);
      MergeInto(merged, std::move(*parsed));
      T updated = merged.template get<T>();
      record = std::move(updated);
      return true;
    } catch (const std::exception& e) {
      LogFailure("FromJsonOverwrite", e);
      return false;
    }
  }

  // The parsed text, or nullopt (logged) when it is not one JSON value or nests deeper than kMaxDepth.
  static std::optional<nlohmann::json> Parse(std::string_view text);
  // JSON text of a value, as ToJson writes it.
  static std::string Dump(const nlohmann::json& value, bool pretty = false);

  // Deeper text is refused: it would only come from a broken or hostile source, and recursive code
  // over it could exhaust the stack.
  static constexpr int kMaxDepth = 256;

 private:
  // Objects merge member by member, recursively; anything else replaces.
  static void MergeInto(nlohmann::json& target, nlohmann::json&& patch);
  static void LogFailure(const char* operation, const std::exception& error);
};

}  // namespace Engine
