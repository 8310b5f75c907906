/*
 * Writes one UTC-stamped line per request to stderr, under a mutex so that lines of parallel
 * requests don't mix.
 */
#include "server/AccessLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Server {

namespace {

// Paths come from the network: anything but printable ASCII is escaped so a line stays one line.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Cut before escaping: 512 bytes give at most 2048 characters, as an escaped byte takes four.
  for (const char c : text.substr(0, 512)) {
    const auto u = static_cast<unsigned char>(c);
    // The backslash is escaped too, so the typed text \x0a comes out as \x5cx0a and can't be taken
    // for a real newline.
    if (u < 0x20 || u >= 0x7F || c == '\\') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
      out += buffer;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

void AccessLog::Write(const std::string& address, const std::string& method, const std::string& path,
                      int status, double milliseconds, int64_t playerId) {
  if (!enabled_) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The stamp format stops at seconds, so the remainder is added by hand: 1234567 ms leaves 567.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::lock_guard lock(mutex_);
  std::fprintf(stderr, "%s.%03dZ access %s %s %s %d %.2fms player=%lld\n", stamp, static_cast<int>(ms),
               Printable(address).c_str(), Printable(method).c_str(), Printable(path).c_str(), status,
               milliseconds, static_cast<long long>(playerId));
}

}  // namespace Server
