/*
 * Members sit in a vector that keeps their order, with a map from name to position for lookup.
 * Nothing removes a member, so stored positions stay valid.
 */
#include "utils/JsonObject.h"

namespace ZelkoUtils {

void JsonObject::Set(std::string name, JsonValue value) {
  auto found = _index.find(name);
  if (found != _index.end()) {
    _members[found->second].second = std::move(value);
    return;
  }
  // Must come first, while size() is the new member's position and name is not yet moved from.
  _index.emplace(name, _members.size());
  _members.emplace_back(std::move(name), std::move(value));
}

bool JsonObject::Contains(std::string_view name) const {
  return Find(name) != nullptr;
}

const JsonValue* JsonObject::Find(std::string_view name) const {
  auto found = _index.find(std::string(name));
  return found == _index.end() ? nullptr : &_members[found->second].second;
}

}  // namespace ZelkoUtils
