// The undo command: the canvas of the last pencil stroke comes back from
// OOPS.BSV, whatever came after it; a missing or damaged file changes
// nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "commands/undo_command.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::commands::testing {
namespace {

using app::testing::At;
using app::testing::kBoxCell;
using app::testing::kEraseCell;
using app::testing::kPenColor;
using app::testing::kUndoCell;
using app::testing::Point;
using app::testing::Prepared;
using app::testing::Script;
using app::testing::Session;
using app::testing::StatusShows;

using app::testing::WriteBlockFile;

// A 50 x 40 picture PIC.BSV of colour 9.
void WritePicture() {
  // Loaded at (51, 1), the picture fills columns 51 to 100 and rows 1 to 40.
  WriteBlockFile("PIC.BSV", 50, 40, [](int, int) { return 9; });
}

TEST(UndoCommand, BringsBackTheCanvasAfterAnErase) {
  // The erase doesn't write OOPS.BSV, so the file still holds the canvas with the dot when the
  // undo reads it.
  Session session(
      Script().Dot(150, 60).Confirmed(kEraseCell).Confirmed(kUndoCell).End());
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
  EXPECT_EQ(session.Pixel(151, 60), 0);
}

TEST(UndoCommand, TakesBackABoxAndKeepsTheStrokeBeforeIt) {
  // A stroke from (100, 20) to (110, 20), then a box (150, 50)-(200, 80).
  std::vector<Point> stroke;
  for (int x = 100; x <= 110; ++x) stroke.push_back(At(x, 20));
  Script drawn = Script().PickPen().Pencil(stroke);
  // Each call extends drawn itself, which is why the sessions below add their undo steps to copies
  // of it.
  drawn.Click(kBoxCell).Click(At(150, 50)).Click(At(200, 80)).LeaveChain();
  Session boxed(drawn.End());
  // The box must be on the screen before the undo; otherwise its absence afterwards would prove
  // nothing. The points lie on its upper and right edges.
  ASSERT_EQ(boxed.Pixel(175, 50), kPenColor);
  ASSERT_EQ(boxed.Pixel(200, 65), kPenColor);
  Session once(Script(drawn).Confirmed(kUndoCell).End());
  Session twice(Script(drawn).Confirmed(kUndoCell).Confirmed(kUndoCell).End());
  // One undo removes the box, and a second one changes nothing more. It doesn't step back to the
  // canvas before the stroke.
  for (const Session* session : {&once, &twice}) {
    for (int y = 1; y <= 134; ++y) {
      for (int x = 51; x <= 318; ++x) {
        const bool on_stroke = y == 20 && x >= 100 && x <= 110;
        ASSERT_EQ(session->Pixel(x, y), on_stroke ? kPenColor : 0)
            << x << " " << y << (session == &once ? " once" : " twice");
      }
    }
  }
  EXPECT_EQ(once.File("OOPS.BSV"), boxed.File("OOPS.BSV"));
  EXPECT_EQ(twice.File("OOPS.BSV"), boxed.File("OOPS.BSV"));
}

TEST(UndoCommand, TwiceGivesTheSamePicture) {
  // The undo picture holds the canvas after the last stroke, not before it. Undoing straight after
  // the dot at (200, 100) therefore keeps both dots.
  Session once(Script().Dot(150, 60).Dot(200, 100).Confirmed(kUndoCell).End());
  Session twice(Script()
                    .Dot(150, 60)
                    .Dot(200, 100)
                    .Confirmed(kUndoCell)
                    .Confirmed(kUndoCell)
                    .End());
  EXPECT_EQ(twice.Pixel(150, 60), kPenColor);
  EXPECT_EQ(twice.Pixel(200, 100), kPenColor);
  EXPECT_EQ(once.program().screen().graphics,
            twice.program().screen().graphics);
  // Undo never writes the undo picture.
  EXPECT_EQ(once.File("OOPS.BSV"), twice.File("OOPS.BSV"));
}

TEST(UndoCommand, TakesBackALoadedPicture) {
  Session session(Script().Dot(150, 60).Load("pic").Confirmed(kUndoCell).End(),
                  Prepared(WritePicture));
  // The point lies inside the loaded picture, so it was 9 until the undo.
  EXPECT_EQ(session.Pixel(60, 20), 0);
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
}

TEST(UndoCommand, MissingUndoPictureIsReportedAndTheProgramGoesOn) {
  // Without a pencil stroke there is no OOPS.BSV. The message has two spaces because the name
  // between them is empty: none was typed in this session.
  Session reported(Script().Confirmed(kUndoCell).End());
  EXPECT_TRUE(StatusShows(reported, "File  not found."));
  Session goes_on(Script().Confirmed(kUndoCell).Dismiss().Dot(150, 60).End());
  EXPECT_FALSE(goes_on.quit());
  EXPECT_EQ(goes_on.Pixel(150, 60), kPenColor);
}

TEST(UndoCommand, DamagedUndoPictureLeavesTheCanvas) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* message;  // "" for a silent refusal
  };
  // The maker returns a function that holds its own copy of size. In the 100-byte file the length
  // word reads FDFDh, or 65021, while only 93 bytes follow the header.
  auto bytes = [](std::size_t size) {
    return [size] {
      std::ofstream("OOPS.BSV", std::ios::binary) << std::string(size, '\xfd');
    };
  };
  for (const Case& c : {
           Case{"too short for its header", bytes(6), "File Error Number  54"},
           Case{"shorter than its header says", bytes(100),
                "File Error Number  54"},
           Case{"a block too wide for (51, 1)",
                [] {
                  // From column 51, 270 columns would end at 320, one past the screen's last
                  // column.
                  WriteBlockFile("OOPS.BSV", 270, 10,
                                 [](int, int) { return 3; });
                },
                ""},
           Case{"a block with no rows",
                [] {
                  WriteBlockFile("OOPS.BSV", 10, 0, [](int, int) { return 3; });
                },
                ""},
       }) {
    // The damaged file survives until the undo because a load doesn't write OOPS.BSV. A dot placed
    // earlier in the script would replace it with a good one.
    auto prepare = [&] {
      WritePicture();
      c.damage();
    };
    // Without a key for a message, the dot after the undo is only drawn when
    // the refusal was silent.
    Session session(
        Script().Load("pic").Confirmed(kUndoCell).Dot(150, 60).End(),
        Prepared(prepare));
    EXPECT_FALSE(session.quit()) << c.what;
    // The loaded picture still stands, and the pixel just past its lower right corner is still
    // empty, so no part of the damaged block was drawn.
    EXPECT_EQ(session.Pixel(60, 20), 9) << c.what;
    EXPECT_EQ(session.Pixel(101, 41), 0) << c.what;
    bool silent = std::string(c.message).empty();
    // While a message waits for its key the dot isn't drawn, so its presence must match the silent
    // cases exactly.
    EXPECT_EQ(session.Pixel(150, 60) == kPenColor, silent) << c.what;
    if (!silent) {
      EXPECT_TRUE(StatusShows(session, c.message)) << c.what;
    }
    EXPECT_TRUE(session.program().cursor_shown()) << c.what;
  }
}

TEST(UndoCommand, LeavesTheWholeScreenAsClipAndTheCursorShown) {
  Session session(Script().Dot(150, 60).Confirmed(kUndoCell).End());
  const platform::ClipRect& clip = session.program().display.clip();
  // An undo that left the clip on the canvas would give 51 and 134 here.
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.bottom, 199);
  EXPECT_TRUE(session.program().cursor_shown());
}

}  // namespace
}  // namespace kelmor::commands::testing
