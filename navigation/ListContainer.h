#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace ZelkoNavigation {

// A list of content type ids, as editor data.
class ListContainer {
 public:
  std::vector<std::string> List;

  bool Contains(const std::string& contentType) const {
    return std::find(List.begin(), List.end(), contentType) != List.end();
  }
  friend bool operator==(const ListContainer&, const ListContainer&) = default;
};

}  // namespace ZelkoNavigation
