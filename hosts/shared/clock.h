// The script clock's rule for the program's waits, shared by the replay host
// and the recorder's clock so that both count the same.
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

}  // namespace kelmor::shared
