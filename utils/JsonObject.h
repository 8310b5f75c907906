#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "utils/JsonValue.h"

namespace ZelkoUtils {

// A JSON object read by Json::Deserialize: members in the order their names first appeared; setting
// a name again replaces its value in place.
class JsonObject {
 public:
  using Member = std::pair<std::string, JsonValue>;

  void Set(std::string name, JsonValue value);
  bool Contains(std::string_view name) const;
  // Null when absent.
  const JsonValue* Find(std::string_view name) const;
  const std::vector<Member>& Members() const { return _members; }
  size_t size() const { return _members.size(); }
  bool empty() const { return _members.empty(); }

 private:
  std::vector<Member> _members;
  std::unordered_map<std::string, size_t> _index;
};

}  // namespace ZelkoUtils
