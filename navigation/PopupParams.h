#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "navigation/ContentParams.h"
#include "navigation/NavigationType.h"

namespace ZelkoNavigation {

// Params of a popup request. Two popup params are equal when their content types are.
class PopupParams : public ContentParams {
 public:
  explicit PopupParams(
      std::string contentType,
      ZelkoNavigation::NavigationType navigationType = ZelkoNavigation::NavigationType::Queue,
      bool forceShow = false)
      : ContentParams(std::move(contentType)), ForceShow(forceShow), _navigationType(navigationType) {}

  // Shows even when blacklisted for the active panel (not while popups are switched off).
  bool ForceShow = false;

  ZelkoNavigation::NavigationType NavigationType() const { return _navigationType; }
  void SetNavigationType(ZelkoNavigation::NavigationType type) { _navigationType = type; }
  // Set by the manager when the popup is shown, for the view to use.
  std::int32_t SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }

  // False for null, true for the same object, else whether the content types are equal.
  bool Equals(const PopupParams* other) const;
  // As above, but params of different runtime classes are never equal.
  bool Equals(const ContentParams* other) const;
  std::size_t HashCode() const;

 private:
  ZelkoNavigation::NavigationType _navigationType;
  std::int32_t _sortingOrder = 0;
};

}  // namespace ZelkoNavigation
