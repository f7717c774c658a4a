// The program's clock as the replay counts it: 0.01 ms a status request or
// key poll, plus the program's waits. Every host that replays or records
// keeps it, so that a recording replays request for request.
#pragma once

#include <cmath>

#include "hosts/shared/script.h"

namespace kelmor::shared {

// A wait longer than this (about 31 years) counts as this long.
inline constexpr double kLongestWaitMs = 1e12;

// The ticks by which a wait of `ms` moves the clock on: rounded to 0.01 ms,
// 0 for a negative or not-a-number wait.
inline Ticks WaitTicks(double ms) {
  if (!(ms > 0)) return 0;
  return std::llround(std::fmin(ms, kLongestWaitMs) * kTicksPerMs);
}

// Starts at 0 with the program.
class RequestClock {
 public:
  // A status request or key poll has been answered: 0.01 ms on.
  void Answered() { ++ticks_; }
  // The program has waited `ms` (see WaitTicks).
  void Waited(double ms) { ticks_ += WaitTicks(ms); }

  Ticks ticks() const { return ticks_; }
  double ms() const { return static_cast<double>(ticks_) / kTicksPerMs; }

 private:
  Ticks ticks_ = 0;
};

}  // namespace kelmor::shared
