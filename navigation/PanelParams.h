#pragma once

#include <memory>
#include <string>

#include "navigation/ContentParams.h"

namespace ZelkoNavigation {

// Params of a panel; game panels derive their own with more fields.
class PanelParams : public ContentParams {
 public:
  explicit PanelParams(std::string contentType) : ContentParams(std::move(contentType)) {}

  // A new params object of the same class with every field copied (shared references stay
  // shared). A subclass overrides it to copy its own class.
  virtual std::shared_ptr<PanelParams> CreateShallowCopy() const {
    return std::make_shared<PanelParams>(*this);
  }
};

}  // namespace ZelkoNavigation
