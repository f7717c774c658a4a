// The airbrush and the eraser from their toolbox cells, and how each of the
// three fill and spray tools hands control back.
#include "tools/spray_tools.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/program.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/script.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"
#include "tools/fill_tool.h"

namespace kelmor::tools::testing {
namespace {

using app::testing::At;
using app::testing::kAirbrushCell;
using app::testing::kEraserCell;
using app::testing::kFrame;
using app::testing::kLowerArrow;
using app::testing::kOffLeft;
using app::testing::kSlowPace;
using app::testing::PagePixel;
using app::testing::Picture;
using app::testing::Point;
using app::testing::SamePicture;
using app::testing::Script;
using app::testing::Session;

using Pixels = std::set<std::pair<int, int>>;

// The eraser's expected result is colour 0, so the canvas under it needs a colour other than 0 for
// its square to show in a comparison.
constexpr int kColor = 9;

struct Tool {
  const char* name;
  Point cell;
  // It also decides the colour expected of the tool: 0 where the canvas was filled, kColor where
  // it was left empty.
  bool on_filled_canvas;  // the eraser is seen on a canvas of kColour
};
constexpr Tool kAirbrush{"airbrush", kAirbrushCell, false};
constexpr Tool kEraser{"eraser", kEraserCell, true};

// The drawing colour picked and, for the eraser, the canvas filled with it.
Script Canvas(const Tool& tool) {
  Script script(kSlowPace);
  if (tool.on_filled_canvas) return script.FillCanvas(kColor);
  script.PickColor(kColor);
  return script;
}

// One left click of the tool at `at`, then off the canvas to the left.
Script& UseAt(Script& script, const Tool& tool, Point at) {
  // The events are added to the caller's own script, which is also what is returned, so further
  // steps can be chained and a later End covers them too. The last move is what ends the tool:
  // without it, the steps that follow would still go to the airbrush or eraser.
  script.Click(tool.cell).Move(at).Then("press left").Then("release left");
  return script.Move(kOffLeft);
}

// `before` with `changed` set to `colour`.
std::vector<std::uint8_t> With(std::vector<std::uint8_t> before,
                               const Pixels& changed, std::uint8_t color) {
  // Rows are 320 pixels wide, so (151, 60) is byte 60 * 320 + 151 = 19351. The picture is taken by
  // value and the caller's own stays as it was.
  for (auto [x, y] : changed) before[y * 320 + x] = color;
  return before;
}

// Both corners are included: (150, 60) to (155, 65) gives 6 x 6 = 36 pixels.
Pixels Square(int left, int top, int right, int bottom) {
  Pixels pixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixels.insert({x, y});
  }
  return pixels;
}

TEST(SprayTools, DrawExactlyTheirPattern) {
  struct Case {
    const char* name;
    Tool tool;
    Point at;
    Pixels changed;
  };
  // The airbrush sets five pixels at fixed offsets from the pointer: (0, 0), (3, 5), (-5, -3), (7,
  // -4) and (-4, 7). At the corner (51, 1) the last three fall outside the canvas, for example
  // (47, 8) left of column 51, and only two remain. The eraser's 6 x 6 square has the pointer at
  // its top left, so from (316, 132) it is cut to 3 x 3 at the canvas's last pixel, (318, 134).
  const std::vector<Case> cases = {
      {"airbrush, open canvas",
       kAirbrush,
       {302, 60},
       {{151, 60}, {154, 65}, {146, 57}, {158, 56}, {147, 67}}},
      {"airbrush, top-left corner", kAirbrush, At(51, 1), {{51, 1}, {54, 6}}},
      {"eraser, open canvas", kEraser, At(150, 60), Square(150, 60, 155, 65)},
      {"eraser, bottom-right corner", kEraser, At(316, 132),
       Square(316, 132, 318, 134)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script = Canvas(c.tool);
    // Both runs begin with the same events, and the second adds only the use of the tool. Whole
    // pictures are compared, so a stray pixel fails the case just as a lacking one does.
    Session before(script.End());
    Session after(UseAt(script, c.tool, c.at).End());
    const std::uint8_t drawn = c.tool.on_filled_canvas ? 0 : kColor;
    EXPECT_TRUE(
        SamePicture(Picture(after), With(Picture(before), c.changed, drawn)));
  }
}

TEST(SprayTools, BothButtonsDrawNothing) {
  for (const Tool& tool : {kAirbrush, kEraser}) {
    SCOPED_TRACE(tool.name);
    Script script = Canvas(tool);
    Session before(script.End());
    script.Click(tool.cell).Move(At(150, 60));
    // The tool is already running with the pointer on the canvas when both buttons go down. The
    // result must equal the picture from before its cell was clicked.
    script.Then("press left").With("press right").Then("release all");
    Session after(script.Move(kOffLeft).End());
    EXPECT_TRUE(SamePicture(Picture(after), Picture(before)));
  }
}

TEST(SprayTools, LeavingAcrossTheTopOrTheRightDoesNotEndTheTool) {
  for (const Tool& tool : {kAirbrush, kEraser}) {
    SCOPED_TRACE(tool.name);
    Script direct = Canvas(tool);
    Session straight(UseAt(direct, tool, At(150, 60)).End());
    Script detour = Canvas(tool);
    // The pointer first enters the canvas, so that the next moves really leave it: row 0 is just
    // above its first row, and driver x 639 is column 319, just right of its last column, 318.
    detour.Click(tool.cell).Move(At(150, 60)).Move({300, 0});
    detour.Move({639, 60});
    // Off the canvas the status lines are cleared.
    Session on_edge(detour.End());
    EXPECT_EQ(on_edge.Row(24), "");
    // The tool's cell is not clicked a second time, so the picture matches the straight run only
    // if the tool is still active after the detour.
    detour.Move(At(150, 60)).Then("press left").Then("release left");
    Session around(detour.Move(kOffLeft).End());
    EXPECT_TRUE(SamePicture(Picture(around), Picture(straight)));
  }
}

TEST(SprayTools, AfterEitherToolPicksAndPagesWork) {
  for (const Tool& tool : {kAirbrush, kEraser}) {
    SCOPED_TRACE(tool.name);
    Script script = Canvas(tool);
    UseAt(script, tool, At(150, 60)).PickColor(2).Click(kLowerArrow);
    Session session(script.End(300));
    EXPECT_EQ(session.program().current_color, 2);
    EXPECT_EQ(session.program().current_page, "1");
    // The page name alone could change without a redraw, so a swatch pixel is compared with page 1
    // as well.
    EXPECT_EQ(session.Pixel(100, 150), PagePixel(1, 100));
    // The clip must be the whole 320 x 200 screen again, bounds included, and not the smaller
    // canvas.
    const platform::ClipRect& clip = session.program().display.clip();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 319);
    EXPECT_EQ(clip.bottom, 199);
  }
}

TEST(SprayTools, NoToolOfTheirKindTouchesTheUndoPicture) {
  // A click on the canvas with no tool chosen comes first, so that OOPS.BSV exists and has
  // contents to compare after the other tools have run.
  Script script = Script(kSlowPace).PickColor(kColor).Click(At(200, 60));
  Session stroke(script.End());
  const std::vector<std::uint8_t> undo = stroke.File("OOPS.BSV");
  ASSERT_EQ(undo.size(), 58891u);
  UseAt(script, kAirbrush, At(260, 80));
  UseAt(script, kEraser, At(200, 60));
  script.PickColor(2).Fill(kFrame, At(150, 100));
  Session after(script.End());
  EXPECT_EQ(after.Pixel(300, 120), 2);  // the fill ran
  EXPECT_EQ(after.File("OOPS.BSV"), undo);
  EXPECT_FALSE(std::filesystem::exists(after.dir() / "UNDO.BSV"));
}

TEST(SprayTools, HowEachToolHandsControlBack) {
  struct Case {
    const char* name;
    core::ToolOperation tool;
    const char* script;
    core::Ending ending;
  };
  // The airbrush goes from column 150 to column 10, left of the canvas, and the eraser to row 140,
  // below the canvas's last row, 134. The fill tool takes its border colour with the right button
  // where the pointer starts, then its start point with the left. Only the airbrush is expected to
  // return to the pass; the others restart the loop.
  for (const Case& c : {
           Case{"airbrush", AirbrushTool, "0 mouse 300 60\n0.5 mouse 20 60\n",
                core::Ending::kReturnToPass},
           Case{"eraser", EraserTool, "0 mouse 300 60\n0.5 mouse 300 140\n",
                core::Ending::kRestartLoop},
           Case{"fill", FillTool,
                "0 press right\n0.5 release right\n0.5 mouse 300 60\n"
                "0.5 press left\n",
                core::Ending::kRestartLoop},
       }) {
    SCOPED_TRACE(c.name);
    replay::ScriptHost host(
        std::get<std::vector<shared::Event>>(shared::ParseScript(c.script)));
    // The program needs the host to be built and the host is then given the program, so the order
    // is fixed. The tool is called directly, without the main loop, which is why the graphics
    // screen is set here first.
    core::Program program(host, {});
    host.Attach(program);
    program.display.SetGraphicsScreen();
    EXPECT_EQ(c.tool(program), c.ending);
    // Right edge 319 is the full screen's; the canvas ends at 318.
    EXPECT_EQ(program.display.clip().right, 319);
    EXPECT_FALSE(program.driver.hidden_for_drawing());
  }
}

}  // namespace
}  // namespace kelmor::tools::testing
