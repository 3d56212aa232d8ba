#pragma once

// Long work that another thread follows and may stop: the Monte Carlo and the
// robust design count the builds they go through and look, every so many,
// whether they are still wanted. A stopped work's result means nothing; its
// caller throws it away.

#include <atomic>
#include <cstdint>

struct WorkProgress {
  std::atomic<bool> stopped{false};
  std::atomic<std::int64_t> builds{0}; // drawn or judged so far, by the hundreds
};

// How many builds go by between two looks: a real 555's build takes some
// 30 µs, so a stop is seen within 10 ms.
inline constexpr int kBuildsBetweenLooks = 256;

// Whether a loop over builds goes on at `run`: counts the builds every so
// often, and says no once the work is stopped. Without a follower, always.
inline bool keep_going(WorkProgress *progress, int run) {
  if (progress == nullptr || run == 0 || run % kBuildsBetweenLooks != 0) {
    return true;
  }
  progress->builds.fetch_add(kBuildsBetweenLooks, std::memory_order_relaxed);
  return !progress->stopped.load(std::memory_order_relaxed);
}
