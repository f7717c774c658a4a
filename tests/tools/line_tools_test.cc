// The line and box tools run in a whole program on input scripts.
#include <gtest/gtest.h>

#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::tools::testing {
namespace {

using app::testing::At;
using app::testing::DumpRow;
using app::testing::ExpectScratchIsTheCanvas;
using app::testing::Extent;
using app::testing::kBoxCell;
using app::testing::kCircleCell;
using app::testing::kLineCell;
using app::testing::kOvalCell;
using app::testing::kPenColor;
using app::testing::PaintedExtent;
using app::testing::Point;
using app::testing::Script;
using app::testing::Session;
using app::testing::StartedInPen;

// The anchor click alone leaves a one-pixel line: near and far end are both (100, 50), and leaving
// the chain adds nothing to it.
TEST(LineTool, AnchorOnThePointerIsOnePixel) {
  Session session(
      StartedInPen(kLineCell).Click(At(100, 50)).LeaveChain().End());
  EXPECT_EQ(PaintedExtent(session), (Extent{100, 50, 100, 50}));
  EXPECT_EQ(session.Pixel(100, 50), kPenColor);
  // A pencil click on the canvas writes OOPS.BSV, so an empty file shows that the click stayed
  // with the line tool.
  EXPECT_TRUE(session.File("OOPS.BSV").empty());
}

// Each left press fixes the line being dragged and makes its end the start of the next, so A, B, C
// and the last point need four clicks for three lines.
TEST(LineTool, PressesChainLinesAndTheRightButtonTakesBackTheLast) {
  struct Case {
    const char* last_press;
    bool last_line_stays;
  };
  for (Case c : {Case{"left", true}, {"right", false}}) {
    // A (100, 20), B (200, 20), C (200, 100), dragged on to (100, 100).
    Session session(StartedInPen(kLineCell)
                        .Click(At(100, 20))
                        .Click(At(200, 20))
                        .Click(At(200, 100))
                        .Click(At(100, 100), c.last_press)
                        .LeaveChain()
                        .End());
    // One probe in the middle of each line: (150, 20) on A to B, (200, 60) on B to C, and (150,
    // 100) on the line the last press keeps or takes back.
    EXPECT_EQ(session.Pixel(150, 20), kPenColor);
    EXPECT_EQ(session.Pixel(200, 60), kPenColor);
    EXPECT_EQ(session.Pixel(150, 100), c.last_line_stays ? kPenColor : 0)
        << c.last_press;
    EXPECT_EQ(PaintedExtent(session).right, 200);
    ExpectScratchIsTheCanvas(session);
  }
}

TEST(LineTool, EndsOnlyWhenThePointerLeavesLeftOrDown) {
  struct Case {
    // A double because the pointer moves in half columns: 49.5 and 319.5 are positions of their
    // own.
    double c;
    int y;
    bool ends;
  };
  // The canvas spans columns 51 to 318 and rows 1 to 134, so all six points are off it. The tool
  // tolerates one column to the left (50) and one row below (135) and ends beyond that; past the
  // right or top edge it keeps running.
  for (Case at : {Case{50, 60, false},
                  {150, 135, false},
                  {319.5, 60, false},
                  {150, 0, false},
                  {49.5, 60, true},
                  {150, 136, true}}) {
    // Waiting for a start, out to the point and back: the tool still running
    // draws a line from (150, 60) to (200, 60), the main loop two dots.
    Session session(StartedInPen(kLineCell)
                        .Move(At(150, 60))
                        .Move(At(at.c, at.y))
                        .Then("text at.txt")
                        .Click(At(150, 60))
                        .Click(At(200, 60))
                        .LeaveChain()
                        .End());
    EXPECT_EQ(session.Pixel(175, 60), at.ends ? 0 : kPenColor)
        << at.c << " " << at.y;
    // The pointer was on the canvas just before, where the waiting tool prints its status line, so
    // blank rows here mean the line was cleared, whether or not the tool ended.
    EXPECT_EQ(DumpRow(session, "at.txt", 24), "");
    EXPECT_EQ(DumpRow(session, "at.txt", 25), "");
  }
}

// The script presses once, on the toolbox cell, yet both ends are set: the start at (150, 60)
// where the held pointer enters, the end at (200, 60). The circle tool instead waits for the
// release before it follows the pointer.
TEST(LineTool, HeldFromTheToolboxStartsWhereThePointerEnters) {
  Session session(Script()
                      .PickPen()
                      .Move(kLineCell)
                      .Press()
                      .Move(At(150, 60))
                      .Move(At(200, 60))
                      .Release()
                      .LeaveChain()
                      .End());
  EXPECT_EQ(PaintedExtent(session), (Extent{150, 60, 200, 60}));
  EXPECT_EQ(session.Pixel(175, 60), kPenColor);
}

TEST(BoxTool, OutlineOnlyWhicheverCornerComesFirst) {
  struct Corners {
    int x1, y1, x2, y2;
  };
  // The same two columns and rows in all four drag directions, so the extent and the pixels must
  // not depend on which corner is the anchor.
  for (Corners c : {Corners{100, 50, 140, 80},
                    {140, 80, 100, 50},
                    {140, 50, 100, 80},
                    {100, 80, 140, 50}}) {
    Session session(StartedInPen(kBoxCell)
                        .Click(At(c.x1, c.y1))
                        .Click(At(c.x2, c.y2))
                        .LeaveChain()
                        .End());
    ASSERT_EQ(PaintedExtent(session), (Extent{100, 50, 140, 80})) << c.x1;
    for (int y = 50; y <= 80; ++y) {
      for (int x = 100; x <= 140; ++x) {
        // Pixels inside the four sides must keep the background colour 0, which a filled box would
        // fail.
        const bool side = x == 100 || x == 140 || y == 50 || y == 80;
        ASSERT_EQ(session.Pixel(x, y), side ? kPenColor : 0)
            << x << " " << y << " from " << c.x1 << " " << c.y1;
      }
    }
    EXPECT_TRUE(session.File("OOPS.BSV").empty());
  }
}

TEST(BoxTool, BothButtonsNeitherFixNorTakeBack) {
  // Dragged from (100, 50) to (140, 80), both buttons there, then on to
  // (180, 100) and fixed.
  Session session(StartedInPen(kBoxCell)
                      .Click(At(100, 50))
                      .Move(At(140, 80))
                      .Press()
                      .With("press right")
                      .Release("all")
                      .Click(At(180, 100))
                      .LeaveChain()
                      .End());
  // The left and top edges show that the anchor (100, 50) survived both buttons; after a cancel,
  // the click at (180, 100) would have been a new start.
  EXPECT_EQ(PaintedExtent(session), (Extent{100, 50, 180, 100}));
  // Column 140 was the right side of the box while both buttons were down; a box fixed there would
  // have left this pixel painted.
  EXPECT_EQ(session.Pixel(140, 65), 0);
  EXPECT_EQ(session.Pixel(180, 75), kPenColor);
}

TEST(ShapeTools, StatusLineWhileDraggingOffTheCanvas) {
  struct Case {
    Point cell;
    const char* line;
  };
  // The far point over the toolbox, at (20, 60).
  for (Case c : {Case{kBoxCell, "-31  59 Box"}, {kLineCell, ""}}) {
    Session session(
        StartedInPen(c.cell).Click(At(150, 60)).Move(At(20, 60)).End());
    EXPECT_EQ(session.Row(24), c.line);
    EXPECT_EQ(session.Row(25), "");
  }
}

TEST(ShapeTools, StatusLineWhileWaitingForAStart) {
  struct Case {
    Point cell;
    const char* line;
  };
  // All four tools share the format: 150 - 51 = 99 and 60 - 1 = 59, then the tool's name.
  for (Case c : {Case{kCircleCell, " 99  59 Circle"},
                 {kOvalCell, " 99  59 Oval"},
                 {kLineCell, " 99  59 Line"},
                 {kBoxCell, " 99  59 Box"}}) {
    Session session(StartedInPen(c.cell).Move(At(150, 60)).End());
    EXPECT_EQ(session.Row(24), c.line);
  }
}

}  // namespace
}  // namespace kelmor::tools::testing
