// The erase screen command: the canvas to colour 0 and nothing around it.
#include <gtest/gtest.h>

#include "commands/picture_commands.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::commands::testing {
namespace {

using app::testing::At;
using app::testing::kEraseCell;
using app::testing::kNo;
using app::testing::kPenColor;
using app::testing::Script;
using app::testing::Session;

// Both sessions replay the same three dots and the second then erases, so the first supplies the
// expected colour of each pixel outside the canvas. Two dots sit on opposite canvas corners, (51,
// 1) and (318, 134), where a fill one pixel short would leave them standing.
TEST(EraseCommand, ClearsTheCanvasOnly) {
  Session before(Script().Dot(51, 1).Dot(318, 134).Dot(150, 60).End());
  Session after(Script()
                    .Dot(51, 1)
                    .Dot(318, 134)
                    .Dot(150, 60)
                    .Confirmed(kEraseCell)
                    .End());
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool canvas = x >= 51 && x <= 318 && y >= 1 && y <= 134;
      ASSERT_EQ(after.Pixel(x, y), canvas ? 0 : before.Pixel(x, y))
          << x << " " << y;
    }
  }
  // Comparing two sessions would also pass if neither had a frame, so the frame's colour is
  // checked by value just left of, right of and below the canvas.
  EXPECT_EQ(after.Pixel(50, 60), 15);
  EXPECT_EQ(after.Pixel(319, 60), 15);
  EXPECT_EQ(after.Pixel(150, 135), 15);
  const platform::ClipRect& clip = after.program().display.clip();
  // The clip is the whole screen again; one still set to the canvas would give 51 and 134.
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.bottom, 199);
  EXPECT_TRUE(after.program().cursor_shown());
  // The undo picture keeps the last stroke.
  EXPECT_EQ(after.File("OOPS.BSV"), before.File("OOPS.BSV"));
}

TEST(EraseCommand, DecliningChangesNothing) {
  Session session(Script().Dot(150, 60).Click(kEraseCell).Click(kNo).End());
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
  EXPECT_EQ(session.program().display.clip().right, 319);
}

}  // namespace
}  // namespace kelmor::commands::testing
