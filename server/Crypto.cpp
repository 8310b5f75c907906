/*
 * Wraps OpenSSL's digest, random and comparison calls for the rest of the server, turning digests
 * and random bytes into lower-case hex. The hashing and random functions throw std::runtime_error
 * when OpenSSL fails, so a caller gets a complete value or none.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Server {

namespace {

std::string ToHex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 15];
  }
  return out;
}

}  // namespace

std::string Crypto::Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return ToHex(digest, size);
}

bool Crypto::ConstantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same count from both buffers, so unequal lengths must return first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::RandomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
    throw std::runtime_error("no randomness");
  return ToHex(buffer.data(), buffer.size());
}

int64_t Crypto::RandomPlayerId() {
  for (;;) {
    uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
      throw std::runtime_error("no randomness");
    }
    // Masking to 53 bits instead of taking a remainder keeps every id equally likely; a zero is
    // drawn again.
    value &= (uint64_t{1} << 53) - 1;
    if (value != 0) return static_cast<int64_t>(value);
  }
}

std::string Crypto::SecretHash(std::string_view salt, std::string_view secret) {
  std::string input;
  input.reserve(salt.size() + 1 + secret.size());
  // The colon keeps the parts apart: salt "ab" with "c" would otherwise hash like "a" with "bc".
  input.append(salt).push_back(':');
  input.append(secret);
  return Sha256Hex(input);
}

}  // namespace Server
