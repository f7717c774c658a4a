// The fill tool from its toolbox cell: the border colour picked anywhere on
// the screen, the page arrows while picking, the start point and the fill.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

#include "platform/layout.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::tools::testing {
namespace {

using app::testing::At;
using app::testing::kCircleCell;
using app::testing::kFillCell;
using app::testing::kFrame;
using app::testing::kLowerArrow;
using app::testing::kQuitCell;
using app::testing::kSlowPace;
using app::testing::kUpperArrow;
using app::testing::PagePixel;
using app::testing::Picture;
using app::testing::Point;
using app::testing::SamePicture;
using app::testing::Script;
using app::testing::Session;
using app::testing::Swatch;

constexpr int kPictureWidth = 320;

// A closed ring of pixels around (cx, cy), each a side step from the one
// before, so that a pencil stroke along it leaves no gap a fill could pass.
std::vector<Point> Ring(int cx, int cy, int r) {
  std::vector<Point> path;
  int x = cx + r, y = cy;
  path.push_back(At(x, y));
  const int steps = 16 * r;
  for (int k = 1; k <= steps; ++k) {
    const double a = 2 * std::numbers::pi * k / steps;
    const int tx = static_cast<int>(std::lround(cx + r * std::cos(a)));
    const int ty = static_cast<int>(std::lround(cy + r * std::sin(a)));
    while (x != tx) path.push_back(At(x += x < tx ? 1 : -1, y));
    while (y != ty) path.push_back(At(x, y += y < ty ? 1 : -1));
  }
  return path;
}

// What a fill from (x, y) bounded by `border` (-1: the fill colour) and the
// canvas makes of `picture`: every pixel reachable by side steps through
// pixels not of the border colour takes the fill colour.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> picture,
                                        int x, int y, int fill, int border) {
  if (border < 0) border = fill;
  const platform::ClipRect& canvas = platform::kCanvas;
  auto at = [&](int px, int py) -> std::uint8_t& {
    return picture[py * kPictureWidth + px];
  };
  std::vector<bool> seen(picture.size());
  std::deque<std::pair<int, int>> pending;
  auto visit = [&](int px, int py) {
    if (!canvas.Contains(px, py) || at(px, py) == border) return;
    if (seen[py * kPictureWidth + px]) return;
    seen[py * kPictureWidth + px] = true;
    pending.emplace_back(px, py);
  };
  visit(x, y);
  while (!pending.empty()) {
    auto [px, py] = pending.front();
    pending.pop_front();
    at(px, py) = static_cast<std::uint8_t>(fill);
    visit(px - 1, py);
    visit(px + 1, py);
    visit(px, py - 1);
    visit(px, py + 1);
  }
  return picture;
}

struct Dot {
  int color, x, y;
};

// A ring of radius 20 around (150, 60), pencil dots, then the fill colour.
Script RingScene(int ring_color, const std::vector<Dot>& dots, int fill) {
  Script script(kSlowPace);
  script.PickColor(ring_color).Pencil(Ring(150, 60, 20));
  for (const Dot& dot : dots) {
    script.PickColor(dot.color).Click(At(dot.x, dot.y));
  }
  script.PickColor(fill);
  return script;
}

TEST(FillTool, UntouchedCanvasWithTheFrameAsBorderFillsTheWholeCanvas) {
  Script before = Script(kSlowPace).PickColor(9);
  Session untouched(before.End());
  Session filled(before.Fill(kFrame, At(200, 100)).End());
  const platform::ClipRect& canvas = platform::kCanvas;
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const int want = canvas.Contains(x, y) ? 9 : untouched.Pixel(x, y);
      ASSERT_EQ(filled.Pixel(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(filled.program().display.clip().right, 319);
}

TEST(FillTool, FillsWhatTheBorderColorEncloses) {
  struct Case {
    const char* name;
    int ring_color;
    std::vector<Dot> dots;
    int fill;
    Point border_at;
    int border;  // the colour under border_at
    int start_x, start_y;
    int centre_after, corner_after;  // (150, 60) and (60, 10)
  };
  const std::vector<Case> cases = {
      {"inside, border from a swatch", 4, {}, 9, Swatch(4), 4, 150, 60, 9, 0},
      {"outside, border from the ring", 4, {}, 9, At(170, 60), 4, 60, 10, 0, 9},
      {"a border that does not enclose", 4, {}, 9, Swatch(2), 2, 150, 60, 9, 9},
      {"start on the border", 4, {}, 9, Swatch(4), 4, 170, 60, 0, 0},
      {"border is the fill colour",
       4,
       {{2, 152, 62}},
       4,
       Swatch(4),
       4,
       150,
       60,
       4,
       0},
      {"off the screen: the fill colour bounds",
       9,
       {{4, 152, 62}},
       9,
       {639, 60},
       -1,
       150,
       60,
       9,
       0},
      {"border from an arrow, no page turned",
       4,
       {},
       9,
       kUpperArrow,
       PagePixel(0, 55),
       150,
       60,
       9,
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script scene = RingScene(c.ring_color, c.dots, c.fill);
    Session before(scene.End());
    Session after(scene.Fill(c.border_at, At(c.start_x, c.start_y)).End());
    EXPECT_TRUE(SamePicture(Picture(after),
                            ReferenceFill(Picture(before), c.start_x, c.start_y,
                                          c.fill, c.border)));
    EXPECT_EQ(after.Pixel(150, 60), c.centre_after);
    EXPECT_EQ(after.Pixel(60, 10), c.corner_after);
    EXPECT_EQ(after.program().current_color, c.fill);
    EXPECT_EQ(after.program().current_page, "0");
  }
}

TEST(FillTool, TheReadoutOfTheSecondPhase) {
  struct Case {
    Point pointer;
    const char* row24;
  };
  for (const Case& c : {
           // The first phase prints its line wherever the pointer is.
           Case{At(150, 60), "Fill: Choose Border Color"},
           Case{kFrame, "Fill: Choose Border Color"},
       }) {
    Session session(Script(kSlowPace).Click(kFillCell).Move(c.pointer).End());
    EXPECT_EQ(session.Row(24), c.row24);
  }
  Script script = Script(kSlowPace).Click(kFillCell).Click(kFrame, "right");
  Session top_left(Script(script).Move(At(51, 1)).End());
  EXPECT_EQ(top_left.Row(24), " 0  0 Fill: Choose Area to Fill");
  EXPECT_EQ(top_left.Row(25), "");
  // Off the canvas nothing is printed and nothing is cleared.
  Session off(script.Move(At(51, 1)).Move({300, 190}).End());
  EXPECT_EQ(off.Row(24), " 0  0 Fill: Choose Area to Fill");
}

TEST(FillTool, TheArrowsTurnPagesInTheFirstPhase) {
  struct Case {
    Point arrow;
    const char* page;
    int page_number;
  };
  for (Case c : {Case{kLowerArrow, "1", 1}, {kUpperArrow, "F", 15}}) {
    Script script =
        Script(kSlowPace).PickColor(9).Click(kFillCell).Move(c.arrow);
    script.Then("press left").Then("release left", 50).Pause(300);
    Session paged(script.End());
    EXPECT_EQ(paged.program().current_page, c.page);
    EXPECT_EQ(paged.Pixel(100, 150), PagePixel(c.page_number, 100));
    EXPECT_EQ(paged.Row(24), "Fill: Choose Border Color");
    // Still the first phase: the border is picked and the fill runs; the
    // page stays.
    Session filled(script.PickBorderAndFill(kFrame, At(150, 60)).End());
    EXPECT_EQ(filled.Pixel(318, 134), 9);
    EXPECT_EQ(filled.program().current_page, c.page);
    EXPECT_EQ(filled.Pixel(100, 150), PagePixel(c.page_number, 100));
  }
}

TEST(FillTool, AMissingPageAbandonsTheTool) {
  Script script =
      Script(kSlowPace).PickColor(9).Click(kFillCell).Move(kLowerArrow);
  script.Then("press left").Then("release left", 50).Pause(300);
  Session failed(script.End(), {.without = {"DEFAULT1.PAL"}});
  EXPECT_EQ(failed.Row(24), "File  not found.");
  EXPECT_EQ(failed.program().current_page, "1");
  // After the key the main loop runs: the right button picks nothing and a
  // left press on the canvas is the pencil's.
  Session after(
      script.Then("key b").Click(kFrame, "right").Click(At(150, 60)).End(),
      {.without = {"DEFAULT1.PAL"}});
  EXPECT_EQ(after.Pixel(150, 60), 9);
  EXPECT_EQ(after.Pixel(151, 60), 0);
  EXPECT_EQ(after.File("OOPS.BSV").size(), 58891u);
}

TEST(FillTool, AStartOffTheCanvasFillsNothingAndEndsTheTool) {
  // The start press on the fill cell itself.
  Script script = Script(kSlowPace).PickColor(9).Fill(kFrame, kFillCell);
  Session ended(script.End());
  EXPECT_EQ(ended.Pixel(150, 60), 0);
  EXPECT_TRUE(ended.File("OOPS.BSV").empty());
  // The next press on the canvas is the pencil's.
  Session pencil(script.Click(At(150, 60)).End());
  EXPECT_EQ(pencil.Pixel(150, 60), 9);
  EXPECT_EQ(pencil.Pixel(151, 60), 0);
  EXPECT_EQ(pencil.File("OOPS.BSV").size(), 58891u);
}

TEST(FillTool, AStartPressHeldOnAToolboxCellStartsThatCell) {
  // A click held for 5 ms: the main loop's next pass finds it on the cell.
  Script script =
      Script(kSlowPace).PickColor(9).Click(kFillCell).RightClick(kFrame);
  script.Click(kCircleCell).Move(At(150, 60));
  Session circle(script.End());
  EXPECT_EQ(circle.Row(24), " 99  59 Circle");
  EXPECT_EQ(circle.Pixel(150, 60), 0);  // nothing was filled
  Session quit(Script(kSlowPace)
                   .Click(kFillCell)
                   .RightClick(kFrame)
                   .Click(kQuitCell)
                   .Then("text late.txt")
                   .End());
  EXPECT_TRUE(quit.quit());
  EXPECT_TRUE(quit.File("late.txt").empty());
}

TEST(FillTool, BothButtonsStartNoFill) {
  // The second phase begins with the right button still down: a left press
  // then is both buttons, and only the left alone fills.
  Script script = Script(kSlowPace).PickColor(9).Click(kFillCell).Move(kFrame);
  script.Then("press right").Move(At(150, 60)).Then("press left");
  script.Then("release all");
  Session both(script.End());
  EXPECT_EQ(both.Pixel(150, 60), 0);
  Session then(script.Tap(At(150, 60)).End());
  EXPECT_EQ(then.Pixel(318, 134), 9);
}

TEST(FillTool, ALeftButtonStillDownAfterTheFillDrawsWithThePencil) {
  // A click held for 5 ms: the main loop's next pass finds it on the canvas.
  Session session(Script(kSlowPace)
                      .PickColor(9)
                      .Click(kFillCell)
                      .Click(kFrame, "right")
                      .Click(At(150, 60))
                      .End());
  EXPECT_EQ(session.Pixel(318, 134), 9);
  std::vector<std::uint8_t> undo = session.File("OOPS.BSV");
  ASSERT_EQ(undo.size(), 58891u);
  EXPECT_EQ(undo[11 + 133 * 268 + 267], 9);  // the fill is in the undo picture
}

}  // namespace
}  // namespace kelmor::tools::testing
