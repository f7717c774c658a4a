// The line and box tools run in a whole program on input scripts.
#include <gtest/gtest.h>

#include "tests/tools/shape_script.h"

namespace kelmor::tools::testing {
namespace {

std::string DumpRow(const Session& session, const char* file, int row) {
  std::vector<std::uint8_t> text = session.File(file);
  std::string all(text.begin(), text.end());
  std::size_t at = 0;
  for (int i = 1; i < row; ++i) at = all.find('\n', at) + 1;
  std::string line = all.substr(at, all.find('\n', at) - at);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(LineTool, AnchorOnThePointerIsOnePixel) {
  Session session(
      ShapeScript(Tool(kLineCell) + ClickAt(100, 50) + LeaveChain()));
  EXPECT_EQ(PaintedExtent(session), (Extent{100, 50, 100, 50}));
  EXPECT_EQ(session.Pixel(100, 50), ShapeColor());
  EXPECT_TRUE(session.File("OOPS.BSV").empty());
}

TEST(LineTool, PressesChainLinesAndTheRightButtonTakesBackTheLast) {
  struct Case {
    const char* last_press;
    bool last_line_stays;
  };
  for (Case c : {Case{"left", true}, {"right", false}}) {
    // A (100, 20), B (200, 20), C (200, 100), dragged on to (100, 100).
    Session session(ShapeScript(
        Tool(kLineCell) + ClickAt(100, 20) + ClickAt(200, 20) +
        ClickAt(200, 100) + ClickAt(100, 100, c.last_press) + LeaveChain()));
    EXPECT_EQ(session.Pixel(150, 20), ShapeColor());
    EXPECT_EQ(session.Pixel(200, 60), ShapeColor());
    EXPECT_EQ(session.Pixel(150, 100), c.last_line_stays ? ShapeColor() : 0)
        << c.last_press;
    EXPECT_EQ(PaintedExtent(session).right, 200);
    ExpectScratchIsTheCanvas(session);
  }
}

TEST(LineTool, EndsOnlyWhenThePointerLeavesLeftOrDown) {
  struct Case {
    double c;
    int y;
    bool ends;
  };
  for (Case at : {Case{50, 60, false},
                  {150, 135, false},
                  {319.5, 60, false},
                  {150, 0, false},
                  {49.5, 60, true},
                  {150, 136, true}}) {
    // Waiting for a start, out to the point and back: the tool still running
    // draws a line from (150, 60) to (200, 60), the main loop two dots.
    Session session(ShapeScript(Tool(kLineCell) + Move(150, 60) +
                                Steps{Move(at.c, at.y), "text at.txt"} +
                                ClickAt(150, 60) + ClickAt(200, 60) +
                                LeaveChain()));
    EXPECT_EQ(session.Pixel(175, 60), at.ends ? 0 : ShapeColor())
        << at.c << " " << at.y;
    EXPECT_EQ(DumpRow(session, "at.txt", 24), "");
    EXPECT_EQ(DumpRow(session, "at.txt", 25), "");
  }
}

TEST(LineTool, HeldFromTheToolboxStartsWhereThePointerEnters) {
  Session session(ShapeScript(Steps{"mouse 56 28", "press left", Move(150, 60),
                                    Move(200, 60), "release left"} +
                              LeaveChain()));
  EXPECT_EQ(PaintedExtent(session), (Extent{150, 60, 200, 60}));
  EXPECT_EQ(session.Pixel(175, 60), ShapeColor());
}

TEST(BoxTool, OutlineOnlyWhicheverCornerComesFirst) {
  struct Corners {
    int x1, y1, x2, y2;
  };
  for (Corners c : {Corners{100, 50, 140, 80},
                    {140, 80, 100, 50},
                    {140, 50, 100, 80},
                    {100, 80, 140, 50}}) {
    Session session(ShapeScript(Tool(kBoxCell) + ClickAt(c.x1, c.y1) +
                                ClickAt(c.x2, c.y2) + LeaveChain()));
    ASSERT_EQ(PaintedExtent(session), (Extent{100, 50, 140, 80})) << c.x1;
    for (int y = 50; y <= 80; ++y) {
      for (int x = 100; x <= 140; ++x) {
        const bool side = x == 100 || x == 140 || y == 50 || y == 80;
        ASSERT_EQ(session.Pixel(x, y), side ? ShapeColor() : 0)
            << x << " " << y << " from " << c.x1 << " " << c.y1;
      }
    }
    EXPECT_TRUE(session.File("OOPS.BSV").empty());
  }
}

TEST(BoxTool, BothButtonsNeitherFixNorTakeBack) {
  // Dragged from (100, 50) to (140, 80), both buttons there, then on to
  // (180, 100) and fixed.
  Session session(ShapeScript(
      Tool(kBoxCell) + ClickAt(100, 50) +
      Steps{Move(140, 80), "press left;press right", "release all"} +
      ClickAt(180, 100) + LeaveChain()));
  EXPECT_EQ(PaintedExtent(session), (Extent{100, 50, 180, 100}));
  EXPECT_EQ(session.Pixel(140, 65), 0);
  EXPECT_EQ(session.Pixel(180, 75), ShapeColor());
}

TEST(ShapeTools, StatusLineWhileDraggingOffTheCanvas) {
  struct Case {
    Cell cell;
    const char* line;
  };
  // The far point over the toolbox, at (20, 60).
  for (Case c : {Case{kBoxCell, "-31  59 Box"}, {kLineCell, ""}}) {
    Session session(
        ShapeScript(Tool(c.cell) + ClickAt(150, 60) + Steps{Move(20, 60)}));
    EXPECT_EQ(session.Row(24), c.line);
    EXPECT_EQ(session.Row(25), "");
  }
}

TEST(ShapeTools, StatusLineWhileWaitingForAStart) {
  struct Case {
    Cell cell;
    const char* line;
  };
  for (Case c : {Case{kCircleCell, " 99  59 Circle"},
                 {kOvalCell, " 99  59 Oval"},
                 {kLineCell, " 99  59 Line"},
                 {kBoxCell, " 99  59 Box"}}) {
    Session session(ShapeScript(Tool(c.cell) + Steps{Move(150, 60)}));
    EXPECT_EQ(session.Row(24), c.line);
  }
}

}  // namespace
}  // namespace kelmor::tools::testing
