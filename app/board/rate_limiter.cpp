/*
 * Refills are worked out from the time since a bucket's last call, under one lock, so no timer is
 * needed.
 */
#include "app/board/rate_limiter.h"

#include <algorithm>

namespace starbore::board {

bool RateLimiter::Take(const std::string& key, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  if (now - last_sweep_ > std::chrono::minutes(1)) {
    // A bucket full by now equals the fresh one made below, so dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& entry) {
      const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
      return entry.second.tokens + seconds * per_second_ >= burst_;
    });
    last_sweep_ = now;
  }
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    // At 2 per second and a burst of 5, 1 token becomes 4 after 1.5 s.
    bucket.tokens = std::min(burst_, bucket.tokens + seconds * per_second_);
    bucket.at = now;
  }
  if (bucket.tokens < 1)
    return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace starbore::board
