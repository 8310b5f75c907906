#pragma once

#include <stdexcept>
#include <string>

namespace Server {

// A failed database operation. `Retryable` marks conflicts between concurrent transactions (deadlock,
// serialization failure, a busy file) that succeed when the whole transaction runs again.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, bool retryable = false)
      : std::runtime_error(message), retryable_(retryable) {}

  bool Retryable() const { return retryable_; }

 private:
  bool retryable_;
};

}  // namespace Server
