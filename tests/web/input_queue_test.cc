// The page's pointer events reach the program one at a time.
#include "hosts/web/input_queue.h"

#include <gtest/gtest.h>

namespace kelmor::web {
namespace {

TEST(InputQueue, EachEventIsSeenByItsShareOfRequests) {
  InputQueue queue;
  queue.Move(10, 20);
  queue.Button(1, true);
  // The first event goes out at once; the program then reads it
  // kRequestsPerInput times before the next.
  EXPECT_EQ(queue.Next(0, false), (QueuedInput{10, 20, 0, false}));
  for (int i = 1; i < kRequestsPerInput; ++i) {
    EXPECT_EQ(queue.Next(0, false), std::nullopt) << "request " << i;
  }
  EXPECT_EQ(queue.Next(0, false), (QueuedInput{0, 0, 1, true}));
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.Next(0, false), std::nullopt);
}

TEST(InputQueue, AProgramThatReadsSeldomGetsOneAMillisecond) {
  InputQueue queue;
  queue.Move(1, 1);
  queue.Move(2, 2);
  queue.Move(3, 3);
  EXPECT_TRUE(queue.Next(100, false));
  EXPECT_FALSE(queue.Next(100 + kInputSpacingMs / 2, false));
  EXPECT_EQ(queue.Next(100 + kInputSpacingMs, false),
            (QueuedInput{2, 2, 0, false}));
  EXPECT_EQ(queue.Next(100 + 2 * kInputSpacingMs, false),
            (QueuedInput{3, 3, 0, false}));
}

TEST(InputQueue, NothingGoesOutWhileThePointerHoldsAnEventBack) {
  InputQueue queue;
  queue.Button(1, false);
  EXPECT_FALSE(queue.Next(50, true));
  EXPECT_FALSE(queue.Next(60, true));
  // The held event, let out at 60, is seen before the next goes out.
  EXPECT_FALSE(queue.Next(60.5, false));
  EXPECT_EQ(queue.Next(60 + kInputSpacingMs, false),
            (QueuedInput{0, 0, 1, false}));
}

}  // namespace
}  // namespace kelmor::web
