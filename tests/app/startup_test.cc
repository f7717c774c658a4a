// Start-up, the position readout and the quit cell, through replayed
// sessions.
#include <gtest/gtest.h>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

// With no key event in the script, the run ends at 5 ms while the welcome is still waiting. Row
// strips trailing spaces, so a blank row compares equal to "".
TEST(StartUp, WelcomeTextWaitsForAKey) {
  Session session("5 end\n");
  EXPECT_EQ(session.program().screen().mode, platform::ScreenMode::kText);
  EXPECT_EQ(session.Row(1),
            "Welcome to KELMOR : The Morvelline Graphics Generator!");
  EXPECT_EQ(session.Row(2), "");
  EXPECT_EQ(session.Row(3), "Please refer to KELMOR.DOC for commands.");
  EXPECT_EQ(session.Row(4), "Press any key to begin.");
}

TEST(StartUp, DrawsToolboxFirstPageAndFrame) {
  Session session("1 key F1\n10 end\n");
  Program& program = session.program();
  ASSERT_EQ(program.screen().mode, platform::ScreenMode::kGraphics);
  EXPECT_EQ(program.current_page, "0");
  EXPECT_TRUE(program.cursor_shown());
  EXPECT_EQ(session.Pixel(0, 0), 7);
  EXPECT_EQ(session.Pixel(kToolWidth - 1, kToolHeight - 1), 7);
  // The strip covers screen columns 50 to 219, the 170 columns of a page, so both ends are
  // sampled. Page 0 has colour x % 16, which gives 2, 12, 4 and 11 here; a strip drawn one column
  // off would fail.
  for (int x : {50, 60, 100, 219}) {
    EXPECT_EQ(session.Pixel(x, 150), PagePixel(0, x)) << x;
  }
  // The four corners of the frame and a point on each side.
  for (auto [x, y] : {std::pair{50, 0},
                      {319, 0},
                      {50, 135},
                      {319, 135},
                      {180, 0},
                      {180, 135},
                      {50, 70},
                      {319, 70}}) {
    EXPECT_EQ(session.Pixel(x, y), 15) << x << "," << y;
  }
  // The first two points lie diagonally inside opposite corners, so a frame thicker than one pixel
  // would fail.
  for (auto [x, y] : {std::pair{51, 1}, {318, 134}, {200, 60}}) {
    EXPECT_EQ(session.Pixel(x, y), 0) << x << "," << y;
  }
}

TEST(StartUp, MissingToolboxIsReportedAndNothingIsDrawn) {
  Session session("1 key a\n5 end\n", {.without = {"TOOL.ICO"}});
  EXPECT_EQ(session.Row(24), "File  not found.");
  // The message waits for a key.
  EXPECT_TRUE(session.program().screen().mode ==
              platform::ScreenMode::kGraphics);
  // Key b dismisses the message, then the press lands on the upper page arrow. Both sessions are
  // alive here and each destructor restores the directory it found, so this one, declared later,
  // must be destroyed first, as scope order ensures.
  Session after_key("1 key a\n5 key b\n6 mouse 110 150\n7 press left\n20 end\n",
                    {.without = {"TOOL.ICO"}});
  Program& program = after_key.program();
  EXPECT_EQ(program.current_page, "");
  EXPECT_FALSE(program.cursor_shown());
  EXPECT_EQ(after_key.Pixel(0, 0), 0);
  EXPECT_EQ(after_key.Pixel(50, 0), 0);    // no frame
  EXPECT_EQ(after_key.Pixel(55, 150), 0);  // no strip, and no page turned
}

TEST(PositionReadout, ShowTheCanvasPosition) {
  struct Case {
    int x, y;
    const char* shown;
  };
  // The readout is x/2 - 51 and y - 1: driver (300, 60) is column 150, shown as 99 and 59. Odd x
  // gives halves, so 101 shows -.5, without a leading zero, and numbers that are not negative
  // start with a space.
  for (Case c : {Case{102, 1, " 0  0"},
                 {300, 60, " 99  59"},
                 {101, 60, "-.5  59"},
                 {103, 2, " .5  1"},
                 {637, 134, " 267.5  133"}}) {
    Session session("1 key a\n5 mouse " + std::to_string(c.x) + " " +
                    std::to_string(c.y) + "\n10 end\n");
    EXPECT_EQ(session.Row(24), c.shown) << c.x << "," << c.y;
    // The run may end while the next pass's line is half written.
    std::string next = session.Row(25);
    EXPECT_TRUE(std::string_view(c.shown).starts_with(next)) << next;
  }
}

TEST(PositionReadout, ClearedOffTheCanvas) {
  // The pointer first rests on the canvas so that there is a readout to clear, then moves to row
  // 140, below the frame's bottom line at 135.
  Session session("1 key a\n5 mouse 300 60\n6 mouse 300 140\n10 end\n");
  EXPECT_EQ(session.Row(24), "");
  EXPECT_EQ(session.program().display.cursor_row(), 24);
}

TEST(QuitCell, EndsAtOnceOnTheTextScreen) {
  Session session("1 key a\n5 mouse 20 10\n6 press left\n30 end\n");
  // A script that runs out also leaves status 0; only quit() tells that the program ended itself.
  EXPECT_TRUE(session.quit());
  EXPECT_EQ(session.status(), 0);
  EXPECT_EQ(session.program().screen().mode, platform::ScreenMode::kText);
  EXPECT_EQ(session.Row(1), "");
}

TEST(MainLoop, BoundaryPointsAndOtherButtonsStartNothing) {
  struct Case {
    int x, y;
    const char* button;
  };
  // On the bounds of the canvas, the toolbox rows and columns, the strip.
  for (Case c : {Case{100, 0, "left"},
                 {100, 135, "left"},
                 {100, 60, "left"},
                 {638, 60, "left"},
                 {20, 38, "left"},
                 {20, 57, "left"},
                 {20, 76, "left"},
                 {50, 95, "left"},
                 {38, 10, "left"},
                 {20, 19, "left"},
                 {20, 0, "left"},
                 {20, 113, "left"},
                 {120, 150, "left"},
                 {110, 163, "left"},
                 {20, 10, "right"},
                 {200, 60, "right"},
                 {110, 150, "right"},
                 {130, 150, "right"}}) {
    Session session("1 key a\n5 mouse " + std::to_string(c.x) + " " +
                    std::to_string(c.y) + "\n6 press " + c.button +
                    "\n20 release all\n30 end\n");
    std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_FALSE(session.quit()) << where;
    // The directory is deleted with the session, so this check has to run while the session is in
    // scope.
    EXPECT_FALSE(std::filesystem::exists(session.dir() / "OOPS.BSV")) << where;
    // A pick on the strip would show here: driver x 120 is column 60, colour 12, and 130 is column
    // 65, colour 1.
    EXPECT_EQ(session.program().current_color, 0) << where;
    EXPECT_EQ(session.program().current_page, "0") << where;
  }
  // Both buttons together on the quit cell and on the canvas.
  Session both(
      "1 key a\n5 mouse 20 10\n6 press left\n6 press right\n"
      "7 mouse 200 60\n20 release all\n30 end\n");
  // Both presses carry the time 6, and the buttons stay down while the pointer moves from the quit
  // cell to the canvas, so one run covers both places.
  EXPECT_FALSE(both.quit());
  EXPECT_FALSE(std::filesystem::exists(both.dir() / "OOPS.BSV"));
}

}  // namespace
}  // namespace kelmor::app::testing
