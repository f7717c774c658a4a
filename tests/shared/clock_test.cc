// The program's clock as the replay counts it, which every host keeps.
#include "hosts/shared/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelmor::shared {
namespace {

// Checks the clock that counts the program's time in ticks of 0.01 ms: an answered request adds
// one tick, a wait adds its length in whole ticks.
TEST(RequestClock, EachRequestIsAHundredthOfAMillisecond) {
  RequestClock clock;
  EXPECT_EQ(clock.ticks(), 0);
  for (int i = 0; i < 250; ++i) clock.Answered();
  EXPECT_EQ(clock.ticks(), 250);
  EXPECT_DOUBLE_EQ(clock.ms(), 2.5);
}

TEST(RequestClock, WaitsAreRoundedToTheClocksStep) {
  struct Case {
    double ms;
    Ticks ticks;
  };
  // Half a step rounds up: 0.005 ms is 0.5 tick and counts 1, while 0.004 counts 0. An endless
  // wait is cut to kLongestWaitMs.
  const Case cases[] = {
      {250, 25000},
      {0.004, 0},
      {0.005, 1},
      {1.006, 101},
      {0, 0},
      {-3, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(),
       static_cast<Ticks>(kLongestWaitMs) * kTicksPerMs},
  };
  for (const Case& c : cases) {
    RequestClock clock;
    clock.Answered();
    clock.Waited(c.ms);
    EXPECT_EQ(clock.ticks(), 1 + c.ticks) << c.ms;
  }
}

}  // namespace
}  // namespace kelmor::shared
