// The circle and oval tools run in a whole program on input scripts.
#include "tools/ellipse_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/program.h"
#include "platform/layout.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::tools::testing {
namespace {

using app::testing::At;
using app::testing::CanvasByte;
using app::testing::ExpectScratchIsTheCanvas;
using app::testing::Extent;
using app::testing::kCircleCell;
using app::testing::kOvalCell;
using app::testing::kPenColor;
using app::testing::PaintedExtent;
using app::testing::PixelAt;
using app::testing::Point;
using app::testing::Script;
using app::testing::Session;
using app::testing::StartedInPen;

struct ShapeCase {
  double c;
  int y;
  Extent outline;
};

// Centre (150, 60), the shape dragged to the pointer and committed there with
// a left press; the press held on the canvas leaves the pencil's dot under
// the pointer.
Session Commit(Point cell, const ShapeCase& at) {
  return Session(
      StartedInPen(cell).Click(At(150, 60)).Click(At(at.c, at.y)).End());
}

PixelAt Dot(const ShapeCase& at) {
  return {static_cast<int>(std::nearbyint(at.c)), at.y};
}

TEST(EllipseTools, OutlineThroughThePointer) {
  struct Case {
    Point cell;
    ShapeCase at;
  };
  for (const Case& c : {
           // dx = 20, dy = 5: r = 20, vertical half-axis 17.
           Case{kCircleCell, {170, 65, {130, 43, 170, 77}}},
           // 50 rows below: r = 50, vertical half-axis 42.
           Case{kCircleCell, {150, 110, {100, 18, 200, 102}}},
           // r = 30: half-axes 30 and 25.
           Case{kCircleCell, {180, 60, {120, 35, 180, 85}}},
           // dx = 20.5 rounds to 20.
           Case{kCircleCell, {170.5, 60, {130, 43, 170, 77}}},
           // The oval's half-axes are the distances across and down.
           Case{kOvalCell, {190, 80, {110, 40, 190, 80}}},
           Case{kOvalCell, {170, 100, {130, 20, 170, 100}}},
           // dx = dy = 30: a true circle.
           Case{kOvalCell, {180, 90, {120, 30, 180, 90}}},
       }) {
    Session session(Commit(c.cell, c.at));
    EXPECT_EQ(PaintedExtent(session, Dot(c.at)), c.at.outline)
        << c.cell.y << ": " << c.at.c << " " << c.at.y;
    EXPECT_EQ(session.Pixel(c.at.outline.left, 60), kPenColor);
  }
}

// A pointer that moves on after every reading: the next queued state
// answers each status request (the last one repeats).
class MovingHost : public platform::Host {
 public:
  explicit MovingHost(std::deque<platform::PointerState> states)
      : states_(std::move(states)) {}
  void Attach(const platform::FrameSource&) override {}
  platform::PointerState ReadPointer() override {
    platform::PointerState state = states_.front();
    if (states_.size() > 1) states_.pop_front();
    return state;
  }
  std::string PollKey() override { return {}; }
  double Now() override { return 0; }
  void Wait(double) override {}
  void Present() override {}

 private:
  std::deque<platform::PointerState> states_;
};

// The larger distance picks the radius, which is then read again: a pointer
// that has moved on meanwhile gives the radius of where it is now.
TEST(DrawCircle, TheRadiusIsReadAgain) {
  struct Case {
    std::deque<platform::PointerState> readings;  // x, y, then the radius
  };
  for (const Case& c : {
           // Column 170, row 62: the column wins and is read again at 190.
           Case{{{340, 0, 0}, {0, 62, 0}, {380, 0, 0}}},
           // Column 150, row 80: the row wins and is read again at 100.
           Case{{{300, 0, 0}, {0, 80, 0}, {0, 100, 0}}},
       }) {
    MovingHost host(c.readings);
    core::Program program(host, {});
    program.display.SetGraphicsScreen();
    program.current_color = kPenColor;
    const platform::ClipRect& canvas = platform::kCanvas;
    program.pictures.CopyBlock(canvas.left, canvas.top, canvas.right,
                               canvas.bottom);  // the blank scratch copy
    DrawCircle(program, {150, 60});
    const platform::Screen& screen = program.display.screen();
    EXPECT_EQ(screen.graphics[60 * 320 + 190], kPenColor) << "radius 40";
    EXPECT_NE(screen.graphics[60 * 320 + 170], kPenColor) << "radius 20";
  }
}

TEST(CircleTool, HeldFromTheToolboxTheCentreIsWhereThePointerEnters) {
  // Held across the canvas to (250, 120) and let go only at (170, 65): the
  // circle waits for the release, then follows the pointer.
  Session session(Script()
                      .PickPen()
                      .Move(kCircleCell)
                      .Press()
                      .Move(At(150, 60))
                      .Move(At(250, 120))
                      .Move(At(170, 65))
                      .Release()
                      .Press()
                      .Release()
                      .End());
  EXPECT_EQ(PaintedExtent(session, PixelAt{170, 65}),
            (Extent{130, 43, 170, 77}));
}

TEST(CircleTool, PointerOnTheCentreGivesOnePixel) {
  Session session(Commit(kCircleCell, {150, 60, {}}));
  EXPECT_EQ(PaintedExtent(session), (Extent{150, 60, 150, 60}));
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
}

TEST(CircleTool, CentreOnTheToolboxIsClippedToTheCanvas) {
  // Onto the canvas first, then the centre at (20, 60) over the save cell.
  Session session(StartedInPen(kCircleCell)
                      .Move(At(150, 60))
                      .Click(At(20, 60))
                      .Click(At(80, 60))
                      .End());
  Session untouched(Script().PickPen().End());
  // r = 60, half-axes 60 and 50, cut at the canvas's left edge.
  EXPECT_EQ(PaintedExtent(session, PixelAt{80, 60}), (Extent{51, 18, 80, 102}));
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (platform::kCanvas.Contains(x, y)) continue;
      ASSERT_EQ(session.Pixel(x, y), untouched.Pixel(x, y)) << x << " " << y;
    }
  }
}

// In the centre's row (dy = 0) or half a column beside it (dx = 0.5).
constexpr ShapeCase kFlatOvals[] = {{190, 60, {}}, {150.5, 80, {}}};

TEST(OvalTool, FlatOvalDrawsNothingAndALeftPressKeepsTheCanvas) {
  for (const ShapeCase& at : kFlatOvals) {
    Session session(Commit(kOvalCell, at));
    PixelAt dot = Dot(at);
    EXPECT_EQ(PaintedExtent(session),
              (Extent{dot.first, dot.second, dot.first, dot.second}))
        << at.c << " " << at.y;
  }
}

TEST(OvalTool, FlatOvalIgnoresTheRightButton) {
  for (const ShapeCase& at : kFlatOvals) {
    // Still dragging after the right click: the oval follows and commits.
    Session session(StartedInPen(kOvalCell)
                        .Click(At(150, 60))
                        .Click(At(at.c, at.y), "right")
                        .Click(At(190, 80))
                        .End());
    EXPECT_EQ(PaintedExtent(session, PixelAt{190, 80}),
              (Extent{110, 40, 190, 80}))
        << at.c << " " << at.y;
  }
}

TEST(EllipseTools, BothButtonsNeitherCommitNorCancel) {
  for (Point cell : {kCircleCell, kOvalCell}) {
    Session session(StartedInPen(cell)
                        .Click(At(150, 60))
                        .Move(At(250, 120))
                        .Press()
                        .With("press right")
                        .Release("all")
                        .Click(At(190, 80))
                        .End());
    // The circle or oval through (190, 80): both reach column 110.
    EXPECT_EQ(PaintedExtent(session, PixelAt{190, 80}).left, 110) << cell.y;
    EXPECT_EQ(session.Pixel(250, 60), 0);  // nothing through (250, 120) stayed
  }
}

TEST(EllipseTools, RightPressPutsTheCanvasBack) {
  for (Point cell : {kCircleCell, kOvalCell}) {
    // A pencil dot first, then a shape taken back, then a colour pick.
    Session session(Script()
                        .Dot(200, 100)
                        .Click(cell)
                        .Click(At(150, 60))
                        .Move(At(190, 80))
                        .Press("right")
                        .Release("right")
                        .Click(At(130, 160))
                        .End());
    EXPECT_EQ(PaintedExtent(session), (Extent{200, 100, 200, 100})) << cell.y;
    const platform::ClipRect& clip = session.program().display.clip();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.bottom, 199);
    EXPECT_EQ(session.program().current_color, app::testing::PagePixel(0, 130));
    ExpectScratchIsTheCanvas(session);
  }
}

TEST(EllipseTools, CommitPressHeldBecomesAPencilStroke) {
  Session session(Commit(kCircleCell, {170, 65, {}}));
  std::vector<std::uint8_t> undo = session.File("OOPS.BSV");
  ASSERT_EQ(undo.size(), 58891u);
  EXPECT_EQ(CanvasByte(undo, 130, 60), kPenColor);  // the circle
  EXPECT_EQ(CanvasByte(undo, 170, 65), kPenColor);  // the pencil's dot
}

TEST(EllipseTools, NeitherStoresTheUndoPicture) {
  for (const Script& script : {
           // Committed with the pointer below the canvas: no pencil follows.
           StartedInPen(kCircleCell).Click(At(150, 60)).Click(At(150, 140)),
           StartedInPen(kOvalCell)
               .Click(At(150, 60))
               .Click(At(190, 80), "right"),
       }) {
    Session session(script.End());
    EXPECT_FALSE(session.quit());
    EXPECT_TRUE(session.File("OOPS.BSV").empty());
    EXPECT_EQ(session.File("UNDO.BSV").size(), 58891u);
  }
}

}  // namespace
}  // namespace kelmor::tools::testing
