// The save command: the selected rectangle in the named picture file, the
// ways out without a file, the name prompt's answers and the failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "commands/picture_commands.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::commands::testing {
namespace {

using app::testing::At;
using app::testing::kLowerArrow;
using app::testing::kNo;
using app::testing::kPenColor;
using app::testing::kSaveCell;
using app::testing::kYes;
using app::testing::PictureFiles;
using app::testing::Point;
using app::testing::Prepared;
using app::testing::Script;
using app::testing::Session;
using app::testing::StatusShows;
using app::testing::Swatch;

namespace fs = std::filesystem;

// The seven header bytes plus the work buffer of 58884, which is two size words and 320 x 184
// pixels. The size is the same however small the saved rectangle is.
constexpr std::size_t kFileSize = 58891;
constexpr std::size_t kData = 7;  // the work buffer's first byte in a file

// Words are stored low byte first: 48h, 01h gives 0148h, or 328. The index isn't checked, so
// callers first assert the file's size.
int Word(const std::vector<std::uint8_t>& file, std::size_t at) {
  return file[at] | file[at + 1] << 8;
}

// A dot in the rectangle (60,20)-(100,50), then the save of it.
Script SavedRectangle(Point first, Point second, std::string_view name) {
  return Script().Dot(80, 30).Save(first, second, name);
}

TEST(SaveCommand, WritesTheSelectedRectangle) {
  // The corners are given lower right first. Both belong to the rectangle, so it is 100 - 60 + 1 =
  // 41 pixels wide and 50 - 20 + 1 = 31 high.
  Session session(SavedRectangle(At(100, 50), At(60, 20), "cat").End());
  std::vector<std::uint8_t> file = session.File("CAT.BSV");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(file[0], 0xFD);
  // The length covers the whole work buffer and not just the selected block.
  EXPECT_EQ(Word(file, 5), 58884);
  // The width is kept in bits: 41 * 8 = 328.
  EXPECT_EQ(Word(file, kData), 328);  // 41 pixels wide
  EXPECT_EQ(Word(file, kData + 2), 31);
  // The pixels follow the two size words row by row. The dot at (80, 30) lies 20 columns and 10
  // rows from the corner (60, 20), so it is byte 10 * 41 + 20 = 430 of the block.
  EXPECT_EQ(file[kData + 4 + 10 * 41 + 20], kPenColor);
  // The block has 41 * 31 = 1271 pixels, and exactly one of them is the dot.
  EXPECT_EQ(std::count(file.begin() + kData + 4,
                       file.begin() + kData + 4 + 1271, kPenColor),
            1);
  // No outline in the picture.
  EXPECT_EQ(
      std::count(file.begin() + kData + 4, file.begin() + kData + 4 + 1271, 15),
      0);
  // After the block, the rest of the canvas copy taken at the first corner.
  std::vector<std::uint8_t> scratch = session.File("UNDO.BSV");
  // The comparison below takes its length from the first file only, so the second must be known to
  // be as long or it would be read past its end.
  ASSERT_EQ(scratch.size(), kFileSize);
  EXPECT_TRUE(std::equal(file.begin() + kData + 4 + 1271, file.end(),
                         scratch.begin() + kData + 4 + 1271));
  EXPECT_EQ(session.program().file_name, "cat");
  // Saving leaves the canvas and the undo picture alone.
  EXPECT_EQ(session.Pixel(80, 30), kPenColor);
  EXPECT_EQ(session.Pixel(60, 20), 0);
  EXPECT_EQ(session.program().display.clip().right, 319);
}

TEST(SaveCommand, OutlineShowsWhileDragging) {
  // The pointer passes (60, 20) before it stops at (200, 100), and no second corner is pressed, so
  // the session ends with the selection still open. Mouse columns count double: 400 is pixel
  // column 200.
  Session session(Script()
                      .Confirmed(kSaveCell)
                      .Click(At(100, 50))
                      .Move(At(60, 20))
                      .Then("mouse 400 100")
                      .End());
  // From (100, 50) to the pointer at (200, 100), clipped to the canvas.
  EXPECT_EQ(session.Pixel(100, 50), 15);
  EXPECT_EQ(session.Pixel(150, 50), 15);
  EXPECT_EQ(session.Pixel(200, 75), 15);
  EXPECT_EQ(session.Pixel(150, 100), 15);
  // The outline is hollow, so a point between its edges keeps the canvas colour.
  EXPECT_EQ(session.Pixel(150, 75), 0);
  EXPECT_EQ(session.Pixel(60, 20), 0);  // the outline of an earlier pass
  // This point was on the lower edge of the earlier outline from (100, 50) to (60, 20). Each new
  // outline must restore what the last one covered.
  EXPECT_EQ(session.Pixel(80, 50), 0);
}

TEST(SaveCommand, CornersInEitherOrderGiveTheSameFile) {
  // The files are compared whole, so the size words, the pixels and the rest of the canvas copy
  // must all be independent of the corner order.
  Session forward(SavedRectangle(At(100, 50), At(60, 20), "cat").End());
  Session back(SavedRectangle(At(60, 20), At(100, 50), "cat").End());
  Session crossed(SavedRectangle(At(60, 50), At(100, 20), "cat").End());
  EXPECT_EQ(forward.File("CAT.BSV"), back.File("CAT.BSV"));
  EXPECT_EQ(forward.File("CAT.BSV"), crossed.File("CAT.BSV"));
}

TEST(SaveCommand, RightButtonWhileDraggingCancels) {
  // The clicks after the cancel go to a colour and an arrow. They have an effect only if the
  // command has really returned to the main loop.
  Session session(Script()
                      .Dot(80, 30)
                      .Confirmed(kSaveCell)
                      .Click(At(100, 50))
                      .Move(At(60, 20))
                      .RightClick(At(60, 20))
                      .Click(Swatch(kPenColor))
                      .Click(kLowerArrow)
                      .End());
  // OOPS.BSV comes from the dot and UNDO.BSV from the canvas copy taken at the first corner. There
  // is no third file, because the name was never asked for.
  EXPECT_EQ(PictureFiles(session),
            (std::vector<std::string>{"OOPS.BSV", "UNDO.BSV"}));
  // Every canvas pixel is checked, so no piece of the outline may remain after the cancel.
  for (int x = 51; x <= 318; ++x) {
    for (int y = 1; y <= 134; ++y) {
      ASSERT_EQ(session.Pixel(x, y), x == 80 && y == 30 ? kPenColor : 0)
          << x << " " << y;
    }
  }
  EXPECT_EQ(session.program().current_page, "1");
  EXPECT_EQ(session.program().current_color, kPenColor);
  EXPECT_EQ(session.program().display.clip().left, 0);
}

TEST(SaveCommand, ButtonHeldIntoTheCanvasFixesTheFirstCorner) {
  // Held from the yes box straight onto the canvas: no new press is awaited.
  Session session(Script()
                      .Click(kSaveCell)
                      .Move(kYes)
                      .Press()
                      .Move(At(100, 50))
                      .Release()
                      .Move(At(60, 20))
                      .Press()
                      .Release()
                      .Name("cat")
                      .End());
  std::vector<std::uint8_t> file = session.File("CAT.BSV");
  ASSERT_EQ(file.size(), kFileSize);
  // 41 by 31 pixels means that the first corner was (100, 50), where the held button met the
  // canvas, though it was pressed over the yes box. The next press gave the second corner.
  EXPECT_EQ(Word(file, kData), 328);
  EXPECT_EQ(Word(file, kData + 2), 31);
}

TEST(SaveCommand, EnterAloneWritesNothing) {
  // The load comes first so that a name left over from an earlier prompt would show up in
  // file_name. UNDO.BSV exists all the same, since the copy is made before the name is asked for.
  Session session(
      Script().Load("old").Dismiss().Save(At(100, 50), At(60, 20), "").End());
  EXPECT_EQ(session.program().file_name, "");
  EXPECT_EQ(PictureFiles(session), (std::vector<std::string>{"UNDO.BSV"}));
  EXPECT_FALSE(session.quit());
}

TEST(SaveCommand, TwoItemsAskAgain) {
  // An unquoted comma splits the answer into two items where one is wanted, so the prompt repeats
  // without ending the command. The selection is kept, and the next name saves it.
  Session asked(Script().Save(At(100, 50), At(60, 20), "a,b").End());
  EXPECT_EQ(asked.Row(24), "Redo from start");
  EXPECT_EQ(asked.Row(25), "Save:Name?");
  Session saved(
      Script().Save(At(100, 50), At(60, 20), "a,b").Name("cat").End());
  EXPECT_EQ(saved.File("CAT.BSV").size(), kFileSize);
}

TEST(SaveCommand, IllegalNamesWriteNothing) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // The quotes keep a,b one item, so it passes the prompt and fails only as a file name. The
  // others fail for a typed extension, for eleven characters where a DOS name has at most eight,
  // for a path above the working directory, and for a wildcard.
  for (Case c : {Case{"\"a,b\"", "A,B is an illegal filename."},
                 {"cat.pic", "CAT.PIC is an illegal filename."},
                 {"CatPicture1", "CATPICTURE1 is an illegal filename."},
                 {"..\\cat", "..\\CAT is an illegal filename."},
                 {"a*", "A* is an illegal filename."}}) {
    Session session(Script().Save(At(100, 50), At(60, 20), c.typed).End());
    EXPECT_TRUE(StatusShows(session, c.message)) << c.typed;
    EXPECT_EQ(PictureFiles(session), (std::vector<std::string>{"UNDO.BSV"}))
        << c.typed;
  }
}

TEST(SaveCommand, DeviceNameIsRefusedSilently) {
  Session session(
      Script().Save(At(100, 50), At(60, 20), "lpt1:").Dot(150, 60).End());
  // OOPS.BSV is there because of the dot that follows the refused save.
  EXPECT_EQ(PictureFiles(session),
            (std::vector<std::string>{"OOPS.BSV", "UNDO.BSV"}));
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);  // no key was awaited
}

TEST(SaveCommand, SelectionSizeLimit) {
  struct Case {
    Point first, second;
    bool saved;
  };
  // These points are raw mouse positions with doubled columns, so 638 is column 319 and 102 is
  // column 51. The limit is the buffer's 58,880 pixels: 320 x 184 fits exactly, while one more row
  // makes 59,200.
  for (Case c : {Case{{0, 0}, {638, 199}, false},  // 320 x 200
                 {{102, 1}, {638, 199}, true},     // 269 x 199
                 {{0, 0}, {638, 183}, true},       // 320 x 184: 58,880
                 {{0, 0}, {638, 184}, false}}) {
    // The first corner may be anywhere once the pointer has been on the
    // canvas.
    Session session(Script()
                        .Confirmed(kSaveCell)
                        .Move(At(100, 50))
                        .Click(c.first)
                        .Move(c.second)
                        .Press()
                        .Release()
                        .Name("cat")
                        .Dot(150, 60)
                        .End());
    // One comparison serves both outcomes: a full-sized file must exist exactly when the case
    // expects a save.
    EXPECT_EQ(session.File("CAT.BSV").size() == kFileSize, c.saved)
        << c.second.y;
    // Refused before the prompt: the name went to the main loop as keys,
    // FileName stayed empty, and the pencil works at once.
    EXPECT_EQ(session.program().file_name, c.saved ? "cat" : "");
    EXPECT_EQ(session.Pixel(150, 60), kPenColor);
    EXPECT_TRUE(session.program().cursor_shown());
  }
}

TEST(SaveCommand, ReplacesAnEarlierPictureWhole) {
  auto prepare = [] {
    // The old file is longer than the new one, 70000 bytes against 58891, so overwriting it in
    // place without cutting it would leave a tail of x and fail the size check.
    std::ofstream("CAT.BSV", std::ios::binary) << std::string(70000, 'x');
  };
  Session session(SavedRectangle(At(100, 50), At(60, 20), "cat").End(),
                  Prepared(prepare));
  std::vector<std::uint8_t> file = session.File("CAT.BSV");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(Word(file, kData), 328);
}

TEST(SaveCommand, FailedSaveIsReportedAndLeavesTheEarlierFile) {
  struct Case {
    const char* typed;
    std::function<void()> prepare;
    const char* message;
  };
  const std::string earlier(100, 'e');
  auto read_only = [&] {
    std::ofstream("CAT.BSV", std::ios::binary) << earlier;
    ::chmod("CAT.BSV", 0444);
  };
  // A directory in the picture's place and, next, a plain file where the path needs a directory
  // give different errors, 75 and 76.
  auto directory = [] { fs::create_directory("CAT.BSV"); };
  auto file_as_directory = [] { std::ofstream("SUB") << "x"; };
  for (const Case& c : {
           Case{"cat", read_only, "File Error Number  75"},
           Case{"cat", directory, "File Error Number  75"},
           Case{"nodir\\cat", [] {}, "File Error Number  76"},
           Case{"sub/cat", file_as_directory, "File Error Number  76"},
       }) {
    Session session(Script().Save(At(100, 50), At(60, 20), c.typed).End(),
                    Prepared(c.prepare));
    EXPECT_TRUE(StatusShows(session, c.message)) << c.typed;
    EXPECT_FALSE(session.quit()) << c.typed;
    // Only the read-only case has a plain CAT.BSV. Its 100 bytes must be unchanged, so a failed
    // save may not empty the file first.
    if (fs::is_regular_file(session.dir() / "CAT.BSV")) {
      std::vector<std::uint8_t> file = session.File("CAT.BSV");
      EXPECT_EQ(std::string(file.begin(), file.end()), earlier);
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(session.dir())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("."))
          << entry.path();
    }
  }
  // And the program goes on after the key.
  Session goes_on(Script()
                      .Save(At(100, 50), At(60, 20), "nodir\\cat")
                      .Dismiss()
                      .Dot(150, 60)
                      .End());
  EXPECT_EQ(goes_on.Pixel(150, 60), kPenColor);
}

TEST(SaveCommand, DecliningAsksNothingMore) {
  Session session(Script().Click(kSaveCell).Click(kNo).Dot(150, 60).End());
  // There is no UNDO.BSV, because the canvas copy waits for a first corner and declining comes
  // before that.
  EXPECT_EQ(PictureFiles(session), (std::vector<std::string>{"OOPS.BSV"}));
  EXPECT_EQ(session.Pixel(150, 60), kPenColor);
}

}  // namespace
}  // namespace kelmor::commands::testing
