#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ZelkoDebug {

// One entry of the debug page: a read-only text, an editable number or an action, with the category,
// display name and sort priority it declares.
struct DebugOption {
  enum class Kind { Text, Int, Float, Action };

  std::string Name;
  Kind Type = Kind::Text;
  std::string Category;
  std::string DisplayName;  // empty: the name
  std::optional<int> Sort;

  std::function<std::string()> Text;  // Text
  std::function<double()> Get;        // Int, Float
  std::function<void(double)> Set;    // Int, Float
  std::function<void()> Run;          // Action

  const std::string& Label() const { return DisplayName.empty() ? Name : DisplayName; }
};

}  // namespace ZelkoDebug
