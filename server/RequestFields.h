#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "server/Form.h"

namespace Server {

// Reads an endpoint's fields from a decoded form with their types and bounds. The first problem is kept
// (a missing, empty, too long or mistyped field); `Finish` also rejects fields the endpoint does not know.
// Messages name fields, never their values.
class RequestFields {
 public:
  explicit RequestFields(const Form& form) : form_(form) {}

  // Non-empty text of at most maxLength bytes (empty allowed with allowEmpty).
  std::string Text(const std::string& name, size_t maxLength, bool allowEmpty = false);
  std::optional<std::string> OptionalText(const std::string& name, size_t maxLength, bool allowEmpty = false);
  // Decimal integer text in [min, max]: an optional minus sign and digits only.
  int64_t Integer(const std::string& name, int64_t min, int64_t max);
  // "1" or "0".
  bool Flag(const std::string& name);
  // A plain decimal number such as 1.12 or 4.99 (digits, at most one point).
  std::string Decimal(const std::string& name);
  std::optional<std::string> OptionalDecimal(const std::string& name);

  bool Ok() const { return error_.empty(); }
  // Returns true when every field was valid and the form held no other field.
  bool Finish();
  const std::string& Error() const { return error_; }

  static bool ParseInteger(const std::string& text, int64_t& value);
  static bool IsDecimal(const std::string& text);

 private:
  const std::string* Take(const std::string& name);
  void Fail(const std::string& message);

  const Form& form_;
  std::set<std::string> read_;
  std::string error_;
};

}  // namespace Server
