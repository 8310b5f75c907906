/*
 * Compares popup params by content type and hashes the same string, so equal params hash alike.
 */
#include "navigation/PopupParams.h"

#include <functional>
#include <typeinfo>

namespace ZelkoNavigation {

bool PopupParams::Equals(const PopupParams* other) const {
  if (other == nullptr) return false;
  if (other == this) return true;
  return ContentType() == other->ContentType();
}

bool PopupParams::Equals(const ContentParams* other) const {
  if (other == nullptr) return false;
  if (other == this) return true;
  // Requires the exact same class, so a derived object never equals a plain one through this
  // overload.
  if (typeid(*other) != typeid(*this)) return false;
  return ContentType() == other->ContentType();
}

std::size_t PopupParams::HashCode() const {
  return std::hash<std::string>()(ContentType());
}

}  // namespace ZelkoNavigation
