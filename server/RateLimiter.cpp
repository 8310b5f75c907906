/*
 * Keeps one token bucket per address under a single mutex. Buckets are not refilled by a timer:
 * Allow credits the time elapsed since the last call, then spends one token.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace Server {

bool RateLimiter::Allow(const std::string& address) {
  if (rate_ <= 0) return true;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  Sweep(now);
  // A new address starts with a full bucket.
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // At rate 2 and burst 10, 4 tokens after 3 seconds become 10; longer waits add nothing.
    bucket.tokens = std::min(burst_, bucket.tokens + seconds * rate_);
    bucket.last = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

// Forgets addresses whose buckets have refilled, so the table stays as small as the set of active clients.
void RateLimiter::Sweep(std::chrono::steady_clock::time_point now) {
  if (now - lastSweep_ < std::chrono::seconds(10)) return;
  lastSweep_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const double seconds = std::chrono::duration<double>(now - it->second.last).count();
    // A full bucket equals a new one, so erasing it changes no decision.
    if (it->second.tokens + seconds * rate_ >= burst_) {
      it = buckets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Server
