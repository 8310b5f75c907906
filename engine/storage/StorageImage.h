#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// The stored form of a KeyValueStore: a versioned JSON object
//   {"format":1,"values":{"lives":{"int":3},"volume":{"float":0.8},"name":{"string":"Ann"}}}
// Floats are written with the fewest digits that read back to the same float; NaN and the infinities,
// which JSON numbers cannot hold, are written as the strings "NaN", "Infinity" and "-Infinity".
class StorageImage {
 public:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // Each key's entry as it appears in the image, for a store that keeps them encoded between saves.
  using Entries = std::map<std::string, std::string, std::less<>>;

  static constexpr int kFormat = 1;

  // Keys and strings must be valid UTF-8 (the store checks before it accepts them).
  static std::string Encode(const Values& values);
  // One key's entry of the image; Assemble puts entries together into the same text Encode gives, so a
  // save of a large store costs its bytes, not the encoding of every value again.
  static std::string EncodeEntry(std::string_view key, const Value& value);
  static std::string Assemble(const Entries& entries);
  // The values of an image, or nullopt with *error saying what is wrong with it. Never throws.
  static std::optional<Values> Decode(std::string_view image, std::string* error);

  static bool IsValidUtf8(std::string_view text);
};

}  // namespace Engine
