// The pointer as the program sees it: short presses stretched, order kept.
#include "hosts/shared/pointer_tracker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmor::shared {
namespace {

class PointerTrackerTest : public ::testing::Test {
 protected:
  PointerTrackerTest() {
    tracker_.set_listener([this](double ms, const platform::PointerState&,
                                 const platform::PointerState& after) {
      seen_.push_back(std::to_string(static_cast<int>(ms)) + ": " +
                      std::to_string(after.x) + "," + std::to_string(after.y) +
                      " " + std::to_string(after.buttons));
    });
  }
  PointerTracker tracker_{{320, 100, 0}};
  std::vector<std::string> seen_;
};

TEST_F(PointerTrackerTest, MovesAndLongPressesShowAtOnce) {
  tracker_.Move(10, 20, 5);
  tracker_.Button(1, true, 6);
  tracker_.Button(1, false, 100);
  EXPECT_FALSE(tracker_.holding());
  EXPECT_EQ(seen_, (std::vector<std::string>{"5: 10,20 0", "6: 10,20 1",
                                             "100: 10,20 0"}));
}

TEST_F(PointerTrackerTest, AQuickClickStaysDownForTheShortestPress) {
  tracker_.Button(1, true, 10);
  tracker_.Button(1, false, 10);
  EXPECT_EQ(tracker_.state().buttons, 1);
  tracker_.Update(10 + shared::kShortestPress - 1);
  EXPECT_EQ(tracker_.state().buttons, 1);
  tracker_.Update(10 + shared::kShortestPress);
  EXPECT_EQ(tracker_.state().buttons, 0);
  EXPECT_FALSE(tracker_.holding());
}

// A pencil must not draw where the pointer went after the button came up.
TEST_F(PointerTrackerTest, WhatFollowsAHeldReleaseWaitsBehindIt) {
  tracker_.Move(100, 50, 0);
  tracker_.Button(1, true, 0);
  tracker_.Button(1, false, 1);
  tracker_.Move(200, 60, 2);
  EXPECT_EQ(tracker_.state().x, 100);
  tracker_.Update(40);
  EXPECT_EQ(tracker_.state().x, 100);  // the program sees the release first
  tracker_.Update(69);
  EXPECT_EQ(tracker_.state().x, 100);
  tracker_.Update(70);
  EXPECT_EQ(seen_, (std::vector<std::string>{"0: 100,50 0", "0: 100,50 1",
                                             "40: 100,50 0", "70: 200,60 0"}));
}

// The window's arrow goes ahead to where the pointer is while the program
// still reads what was held back.
TEST_F(PointerTrackerTest, TheLatestStateHasEveryHeldEventApplied) {
  struct Step {
    void (*event)(PointerTracker&);
    int x, y, buttons;  // latest() after it
    int program_x;      // state().x after it
  };
  const Step steps[] = {
      {[](PointerTracker& t) { t.Move(100, 50, 0); }, 100, 50, 0, 100},
      {[](PointerTracker& t) { t.Button(1, true, 0); }, 100, 50, 1, 100},
      {[](PointerTracker& t) { t.Button(1, false, 1); }, 100, 50, 0, 100},
      {[](PointerTracker& t) { t.Move(200, 60, 2); }, 200, 60, 0, 100},
      {[](PointerTracker& t) { t.Button(2, true, 3); }, 200, 60, 2, 100},
      {[](PointerTracker& t) { t.Update(100); }, 200, 60, 2, 100},
      {[](PointerTracker& t) { t.Update(200); }, 200, 60, 2, 200},
  };
  for (const Step& step : steps) {
    step.event(tracker_);
    const platform::PointerState latest = tracker_.latest();
    EXPECT_EQ(latest.x, step.x) << step.x << "," << step.y;
    EXPECT_EQ(latest.y, step.y) << step.x << "," << step.y;
    EXPECT_EQ(latest.buttons, step.buttons) << step.x << "," << step.y;
    EXPECT_EQ(tracker_.state().x, step.program_x) << step.x << "," << step.y;
  }
  EXPECT_FALSE(tracker_.holding());
}

TEST_F(PointerTrackerTest, TwoQuickClicksAreTwoPresses) {
  tracker_.Button(1, true, 0);
  tracker_.Button(1, false, 0);
  tracker_.Button(1, true, 1);
  tracker_.Button(1, false, 1);
  for (double ms = 0; ms <= 100; ms += 1) tracker_.Update(ms);
  EXPECT_EQ(seen_,
            (std::vector<std::string>{"0: 320,100 1", "30: 320,100 0",
                                      "60: 320,100 1", "90: 320,100 0"}));
}

TEST_F(PointerTrackerTest, ButtonsAreIndependentBits) {
  tracker_.Button(4, true, 0);
  tracker_.Button(2, true, 50);
  tracker_.Button(4, false, 60);
  EXPECT_EQ(tracker_.state().buttons, 2);
}

// The presses of tests/shared/page_turns.txt, as (milliseconds, pages).
std::vector<std::pair<double, int>> PageTurnPresses() {
  std::ifstream table(std::string(KELMOR_SOURCE_DIR) +
                      "/tests/shared/page_turns.txt");
  std::vector<std::pair<double, int>> presses;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    presses.emplace_back(std::stod(line.substr(0, space)),
                         std::stoi(line.substr(space + 1)));
  }
  return presses;
}

// Both hosts hand the window's events to the tracker as they come and read
// it at the program's requests; the page turn reads once a turn, 250 ms
// apart. The page test plays the same table in the browser.
TEST(PointerTrackerPageTurns, APressTurnsAsManyPagesAsTheTableSays) {
  const std::vector<std::pair<double, int>> presses = PageTurnPresses();
  ASSERT_EQ(presses.size(), 5u);
  for (const auto& [held_ms, pages] : presses) {
    PointerTracker tracker({220, 170, 0});
    tracker.Button(1, true, 0);
    bool released = false;
    int turns = 0;
    for (double now = 1; turns < 100; now += 250) {
      if (!released && now >= held_ms) {
        tracker.Button(1, false, held_ms);
        released = true;
      }
      tracker.Update(now);
      if (tracker.state().buttons == 0) break;
      ++turns;
    }
    EXPECT_EQ(turns, pages) << "a press of " << held_ms << " ms";
  }
}

}  // namespace
}  // namespace kelmor::shared
