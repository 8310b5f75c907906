#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What authored JSON content (levels, leagues) is checked with: the messages about one part of a
// file, each prefixed with where it is, and whether an error rejected that part. Members whose name
// starts with '_' are comments.
class JsonProblems {
 public:
  explicit JsonProblems(std::string where) : _where(std::move(where)) {}

  // Logs an error and rejects the part.
  void Error(const std::string& what);
  void Warning(const std::string& what) const;
  bool Ok() const { return _ok; }
  const std::string& Where() const { return _where; }

  // Warns about every member of `object` that is neither known nor a comment.
  void WarnUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known) const;

  static bool IsComment(std::string_view key) { return !key.empty() && key[0] == '_'; }
  // A whole number within int's range: 5 and 5.0 both count, 5.5, 1e10 and "5" do not.
  static std::optional<int> WholeInt(const nlohmann::json& value);
  // A short form of a value for messages (at most 40 characters).
  static std::string Describe(const nlohmann::json& value);
  static std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

 private:
  std::string _where;
  bool _ok = true;
};

}  // namespace Engine
