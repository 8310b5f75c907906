#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Server {

// The few cryptographic helpers of the service, on OpenSSL.
class Crypto {
 public:
  static std::string Sha256Hex(std::string_view data);
  // Compares without an early exit, so the time taken does not tell how much of a secret matched.
  static bool ConstantTimeEqual(std::string_view a, std::string_view b);
  // Unpredictable bytes as hex text.
  static std::string RandomHex(size_t bytes);
  // An unpredictable id in [1, 2^53): non-zero and exact in a double.
  static int64_t RandomPlayerId();
  // The stored form of a game's secret key: SHA-256 of the salt and the key.
  static std::string SecretHash(std::string_view salt, std::string_view secret);
};

}  // namespace Server
