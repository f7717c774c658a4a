// When the window's host may sleep instead of answering the program at once:
// requests made as the host makes them, on the program's own clock.
#include "hosts/desktop/pacing.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmor::desktop {
namespace {

// The host's side of one request after another, without a window: the
// tracker is kept in the program's time, the policy asked, the input handed
// over, the clock moved on.
class PacingTest : public ::testing::Test {
 protected:
  double ProgramMs() const {
    return static_cast<double>(handover_.clock()) / shared::kTicksPerMs;
  }
  // One request; true when the host would have slept at it.
  bool Request(bool key_poll = false) {
    if (pointer_.holding()) pointer_.Update(ProgramMs());
    const bool sleeps = pacing_.MaySleep(pointer_, handover_, key_poll);
    pacing_.HandOver(handover_, pointer_);
    if (key_poll) handover_.TakeKey();
    handover_.Answered();
    return sleeps;
  }
  // The number of requests before the first at which the host sleeps (at
  // most `limit`).
  int RequestsUntilSleep(int limit = 10000) {
    int count = 0;
    while (count < limit && !Request()) ++count;
    return count;
  }
  void Press(int bit, bool down) { pointer_.Button(bit, down, ProgramMs()); }

  shared::PointerTracker pointer_{{320, 100, 0}};
  shared::Handover handover_{pointer_.state(), nullptr};
  Pacing pacing_;
};

TEST_F(PacingTest, EachChangeIsReadForTheSettleTimeBeforeASleep) {
  EXPECT_EQ(RequestsUntilSleep(), kSettleTicks);
  EXPECT_TRUE(Request());
  struct Case {
    const char* what;
    void (*change)(shared::PointerTracker&, double);
  };
  const Case cases[] = {
      {"a move",
       [](shared::PointerTracker& p, double ms) { p.Move(100, 50, ms); }},
      {"a long press",
       [](shared::PointerTracker& p, double ms) { p.Button(2, true, ms); }},
  };
  for (const Case& c : cases) {
    c.change(pointer_, ProgramMs());
    // The first request hands it over; every one after it for the settle
    // time reads it with the host awake.
    EXPECT_FALSE(Request()) << c.what;
    EXPECT_EQ(RequestsUntilSleep(), kSettleTicks - 1) << c.what;
  }
}

TEST_F(PacingTest, NeverSleepsWhileAQuickClickIsHeldBack) {
  RequestsUntilSleep();
  Press(1, true);
  Press(1, false);
  // The press is handed over and the release waits behind it for the
  // shortest press, counted in the program's requests.
  const int hold =
      static_cast<int>(shared::kShortestPress * shared::kTicksPerMs);
  for (int request = 0; request < hold; ++request) {
    ASSERT_FALSE(Request()) << "request " << request;
    ASSERT_EQ(handover_.pointer().buttons, 1) << "request " << request;
  }
  EXPECT_FALSE(Request());
  EXPECT_EQ(handover_.pointer().buttons, 0);
  EXPECT_EQ(RequestsUntilSleep(), kSettleTicks - 1);
}

TEST_F(PacingTest, NeverSleepsWhileMovesWaitBehindARelease) {
  Press(1, true);
  handover_.Waited(100);
  RequestsUntilSleep();
  Press(1, false);
  pointer_.Move(200, 60, ProgramMs());
  EXPECT_FALSE(Request());
  EXPECT_EQ(handover_.pointer().buttons, 0);
  EXPECT_EQ(handover_.pointer().x, 320);
  const int held = RequestsUntilSleep();
  EXPECT_EQ(handover_.pointer().x, 200);
  EXPECT_GE(held, shared::kShortestPress * shared::kTicksPerMs);
}

// A wait of the program is its time too: a hold ends with it, whatever the
// wall clock did.
TEST_F(PacingTest, TheProgramsWaitCountsForAHold) {
  Press(1, true);
  Press(1, false);
  EXPECT_FALSE(Request());
  handover_.Waited(shared::kShortestPress);
  EXPECT_FALSE(Request());
  EXPECT_EQ(handover_.pointer().buttons, 0);
  EXPECT_FALSE(pointer_.holding());
}

TEST_F(PacingTest, NeverSleepsOnInputNotHandedOver) {
  RequestsUntilSleep();
  struct Case {
    const char* what;
    bool key_poll;
    bool sleeps;
  };
  pointer_.Move(10, 10, ProgramMs());
  EXPECT_FALSE(pacing_.MaySleep(pointer_, handover_, false)) << "a move";
  RequestsUntilSleep();
  handover_.QueueKey("a");
  EXPECT_FALSE(pacing_.MaySleep(pointer_, handover_, false)) << "a key";
  RequestsUntilSleep();
  // The key is the program's now: a key poll takes it at once, a status
  // request may sleep (the key waits for the program's next poll).
  const Case cases[] = {{"status request", false, true},
                        {"key poll", true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(pacing_.MaySleep(pointer_, handover_, c.key_poll), c.sleeps)
        << c.what;
  }
}

TEST_F(PacingTest, AFrameWaitsForTheProgramsPasses) {
  pointer_.Move(10, 10, ProgramMs());
  Request();
  for (shared::Ticks request = 1; request < kSettleTicks; ++request) {
    ASSERT_FALSE(pacing_.Settled(handover_)) << request;
    Request();
  }
  EXPECT_TRUE(pacing_.Settled(handover_));
}

// A frame shows the program's screen only once the program has been handed
// what has come: at a request where the tracker has a change the program
// has not seen (a move, a key, each step of a quick click and the move held
// behind it, when its time comes), no frame may go out, however long the
// program had been settled.
TEST_F(PacingTest, AFrameWaitsForWhatTheProgramHasNotBeenHanded) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int changes;
  };
  const Case cases[] = {
      {"a move", [this] { pointer_.Move(100, 50, ProgramMs()); }, 1},
      {"a key", [this] { handover_.QueueKey("a"); }, 1},
      {"a quick click and a move",
       [this] {
         Press(1, true);
         Press(1, false);
         pointer_.Move(300, 20, ProgramMs());
       },
       3},
  };
  const int hold =
      static_cast<int>(shared::kShortestPress * shared::kTicksPerMs);
  for (const Case& c : cases) {
    RequestsUntilSleep();
    ASSERT_TRUE(pacing_.FrameReady(pointer_, handover_)) << c.what;
    c.change();
    int unseen = 0;
    for (int request = 0; request < 2 * hold + kSettleTicks; ++request) {
      // The host lets through what is due, then may put out a frame, then
      // hands over.
      pointer_.Update(ProgramMs());
      const platform::PointerState& now = pointer_.state();
      const platform::PointerState& seen = handover_.pointer();
      if (now.x != seen.x || now.y != seen.y || now.buttons != seen.buttons ||
          handover_.keys_incoming()) {
        ++unseen;
        EXPECT_FALSE(pacing_.FrameReady(pointer_, handover_))
            << c.what << ", request " << request;
      }
      Request();
      handover_.TakeKey();
    }
    EXPECT_EQ(unseen, c.changes) << c.what;
    EXPECT_TRUE(pacing_.FrameReady(pointer_, handover_)) << c.what;
  }
}

// The clock reading from which a held change is due is the first whose
// milliseconds reach the tracker's due time, for due times on a tick, between
// ticks and where the milliseconds of a tick are not exact in binary.
TEST(HeldUntil, IsTheFirstClockReadingThatReachesTheDueTime) {
  EXPECT_EQ(HeldUntil(shared::PointerTracker({0, 0, 0})), 0) << "none held";
  for (const shared::Ticks pressed :
       {shared::Ticks{0}, shared::Ticks{1}, shared::Ticks{7}, shared::Ticks{29},
        shared::Ticks{333}, shared::Ticks{123457}, shared::Ticks{9999999}}) {
    for (const double extra : {0.0, 0.001, 0.004, 0.005, 0.0099}) {
      const double ms =
          static_cast<double>(pressed) / shared::kTicksPerMs + extra;
      shared::PointerTracker pointer({0, 0, 0});
      pointer.Button(1, true, ms);
      pointer.Button(1, false, ms);
      ASSERT_TRUE(pointer.holding());
      const shared::Ticks until = HeldUntil(pointer);
      auto reached = [&](shared::Ticks ticks) {
        return static_cast<double>(ticks) / shared::kTicksPerMs >=
               pointer.due();
      };
      EXPECT_TRUE(reached(until)) << pressed << " + " << extra;
      EXPECT_FALSE(reached(until - 1)) << pressed << " + " << extra;
    }
  }
}

TEST(PacingSleep, LastsUntilTheNextFrameAtMost) {
  struct Case {
    FrameTiming frame;
    double sleep;
  };
  const Case cases[] = {
      {{false, 0}, kLongestSleep},
      {{false, -5}, kLongestSleep},
      {{true, 7.5}, 7.5},
      {{true, 80}, kLongestSleep},
      {{true, 0}, 0},
      {{true, -2}, 0},
      // A change that has not waited a frame yet waits on for the next
      // event, up to a frame; one due now goes out now.
      {{true, 7.5, 12}, 12},
      {{true, 7.5, 3}, 7.5},
      {{true, 7.5, -1}, 7.5},
      {{true, 7.5, 80}, kLongestSleep},
      {{true, 0, 12}, 0},
      {{false, 7.5, 12}, kLongestSleep},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pacing::SleepLength(c.frame), c.sleep)
        << c.frame.outstanding << " " << c.frame.due_in << " "
        << c.frame.overdue_in;
  }
}

// Within a frame of the last one, moves with no button down wait unread for
// the next frame; a button down or a frame due puts the host back on the
// window's events.
TEST(PacingSleep, IsBlindUntilTheNextFrameOnlyWithNoButtonDown) {
  struct Case {
    FrameTiming frame;
    int buttons;
    SleepPlan plan;
  };
  const Case cases[] = {
      {{true, 7.5}, 0, {7.5, false}},
      {{false, 7.5}, 0, {7.5, false}},
      {{false, 80}, 0, {kLongestSleep, false}},
      {{true, 7.5}, 1, {7.5, true}},
      {{false, 7.5}, 4, {kLongestSleep, true}},
      {{false, 0}, 0, {kLongestSleep, true}},
      {{false, -5}, 0, {kLongestSleep, true}},
      {{true, 0}, 0, {0, true}},
      {{true, -2}, 2, {0, true}},
  };
  for (const Case& c : cases) {
    const SleepPlan plan = Pacing::PlanSleep(c.frame, c.buttons);
    EXPECT_EQ(plan.ms, c.plan.ms)
        << c.frame.outstanding << " " << c.frame.due_in << " " << c.buttons;
    EXPECT_EQ(plan.on_window, c.plan.on_window)
        << c.frame.outstanding << " " << c.frame.due_in << " " << c.buttons;
  }
}

}  // namespace
}  // namespace kelmor::desktop
