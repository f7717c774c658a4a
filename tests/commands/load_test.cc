// The load command: a picture file drawn at the canvas's corner, whatever
// size and writer it has, and the failures that leave the canvas alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/picture_commands.h"
#include "storage/picture_file.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::commands::testing {
namespace {

using app::testing::At;
using app::testing::kEraseCell;
using app::testing::kPenColor;
using app::testing::Prepared;
using app::testing::Script;
using app::testing::Session;
using app::testing::StatusShows;

namespace fs = std::filesystem;
using app::testing::WriteBlockFile;

// The pixels of the test pictures: 16 + (x + 3y) % 200, never 0.
std::uint8_t Art(int x, int y) {
  // The results run from 16 to 215, so they fit a byte and differ from the empty canvas (0) and
  // the frame (15). The factor 3 makes a picture shifted by one row differ as well as one shifted
  // by a column. Art(49, 39) is 16 + (49 + 117) % 200 = 182.
  return static_cast<std::uint8_t>(16 + (x + 3 * y) % 200);
}

// Nothing is written until the returned function is called. It holds copies of width and height,
// so it may outlive this call.
std::function<void()> Picture(int width, int height) {
  return [=] { WriteBlockFile("PIC.BSV", width, height, Art); };
}

// A 50 x 40 picture at (51, 1) covers columns 51 to 100 and rows 1 to 40. The dots at (101, 20)
// and (75, 41) touch its right and lower edges from outside, so drawing one column or row too many
// would wipe one of them.
TEST(LoadCommand, DrawsThePictureAtTheCanvasCorner) {
  Session before(Script().Dot(101, 20).Dot(75, 41).End());
  Session session(Script().Dot(101, 20).Dot(75, 41).Load("pic").End(),
                  Prepared(Picture(50, 40)));
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool picture = x >= 51 && x <= 100 && y >= 1 && y <= 40;
      ASSERT_EQ(session.Pixel(x, y),
                picture ? Art(x - 51, y - 1) : before.Pixel(x, y))
          << x << " " << y;
    }
  }
  EXPECT_EQ(session.Pixel(101, 20), kPenColor);
  EXPECT_EQ(session.Pixel(75, 41), kPenColor);
  EXPECT_EQ(session.program().file_name, "pic");
  EXPECT_TRUE(session.program().cursor_shown());
}

TEST(LoadCommand, PictureTooLargeIsRefusedSilently) {
  struct Case {
    int width, height;
  };
  // Each case is one pixel too large for the screen: 270 columns from 51 would end at 320, past
  // the last column 319, and 200 rows from 1 would end at 200, past the last row 199.
  for (Case c : {Case{270, 10}, {10, 200}}) {
    // No key is awaited: the dot after the load is drawn.
    Session session(Script().Load("pic").Dot(150, 60).End(),
                    Prepared(Picture(c.width, c.height)));
    // A picture drawn even in part would leave Art(0, 0), which is 16, at this corner.
    EXPECT_EQ(session.Pixel(51, 1), 0) << c.width;
    EXPECT_EQ(session.Pixel(150, 60), kPenColor) << c.width;
    EXPECT_TRUE(session.program().cursor_shown()) << c.width;
  }
}

TEST(LoadCommand, TallPictureCoversTheFrameAndStrip) {
  // 268 columns end at 318, the canvas's last, but 199 rows end at 199, far below its last row
  // 134. A load is therefore bounded by the screen and not by the canvas.
  Session session(Script().Load("pic").End(), Prepared(Picture(268, 199)));
  EXPECT_EQ(session.Pixel(100, 135), Art(49, 134));  // the frame's bottom
  EXPECT_EQ(session.Pixel(100, 150), Art(49, 149));  // the colour strip
  EXPECT_EQ(session.Pixel(318, 183), Art(267, 182));
  EXPECT_EQ(session.Pixel(319, 100), 15);  // the right frame line stays
  EXPECT_EQ(session.Pixel(50, 150), app::testing::PagePixel(0, 50));
  // 269 wide reaches column 319 over the right frame line.
  Session wide(Script().Load("pic").End(), Prepared(Picture(269, 100)));
  EXPECT_EQ(wide.Pixel(319, 50), Art(268, 49));
}

TEST(LoadCommand, MissingPictureIsReportedByItsName) {
  // The first session ends with the message still up so that it can be read. The second gives the
  // awaited key and then draws, which shows that the main loop is running again.
  Session session(Script().Load("nope").End());
  EXPECT_TRUE(StatusShows(session, "File NOPE not found."));
  Session goes_on(Script().Load("nope").Dismiss().Dot(150, 60).End());
  EXPECT_EQ(goes_on.Pixel(150, 60), kPenColor);
}

TEST(LoadCommand, FileFailuresAreReportedAndTheProgramGoesOn) {
  struct Case {
    const char* typed;
    std::function<void()> prepare;
    const char* message;
  };
  auto short_file = [] {
    // Six bytes are one short of the seven that stand before the data, so even the header can't be
    // read whole.
    std::ofstream("PIC.BSV", std::ios::binary) << std::string(6, '\xfd');
  };
  // The cases are a directory that doesn't exist, a directory bearing the picture's name, a file
  // cut inside its header, and a name typed with its extension. The drive letter isn't what makes
  // the last one illegal, since a:sub\pic loads in NamesReachTheirDirectories.
  for (const Case& c : {
           Case{"nodir\\pic", [] {}, "File Error Number  76"},
           Case{"pic", [] { fs::create_directory("PIC.BSV"); },
                "File Error Number  75"},
           Case{"pic", short_file, "File Error Number  54"},
           Case{"a:pic.bsv", [] {}, "A:PIC.BSV is an illegal filename."},
       }) {
    // The dot drawn before the load has to survive the failure, and the one drawn after the
    // dismissed message has to appear.
    Session reported(Script().Dot(150, 60).Load(c.typed).End(),
                     Prepared(c.prepare));
    EXPECT_TRUE(StatusShows(reported, c.message)) << c.typed;
    Session goes_on(
        Script().Dot(150, 60).Load(c.typed).Dismiss().Dot(200, 60).End(),
        Prepared(c.prepare));
    EXPECT_FALSE(goes_on.quit()) << c.typed;
    EXPECT_EQ(goes_on.Pixel(150, 60), kPenColor) << c.typed;
    EXPECT_EQ(goes_on.Pixel(200, 60), kPenColor) << c.typed;
  }
}

TEST(LoadCommand, EnterAloneLoadsNothing) {
  // PIC.BSV exists and would load if named, so the empty corner shows that an empty answer picks
  // no file.
  Session session(Script().Load("").End(), Prepared(Picture(50, 40)));
  EXPECT_EQ(session.Pixel(51, 1), 0);
  EXPECT_EQ(session.program().file_name, "");
}

TEST(LoadCommand, NamesReachTheirDirectories) {
  struct Case {
    const char* typed;
    const char* file;
  };
  // Both slashes separate directories, the drive letter has no effect on the place, dot parts are
  // resolved, and the rest is made upper case before .BSV is added.
  for (Case c : {Case{"sub\\pic", "SUB/PIC.BSV"},
                 {"sub/pic", "SUB/PIC.BSV"},
                 {"a:sub\\pic", "SUB/PIC.BSV"},
                 {"sub\\..\\pic", "PIC.BSV"},
                 {".\\Pic", "PIC.BSV"}}) {
    // The lambda refers to the loop's c, so it must not be called after this pass.
    auto prepare = [&] {
      fs::create_directory("SUB");
      WriteBlockFile(c.file, 50, 40, Art);
    };
    Session session(Script().Load(c.typed).End(), Prepared(prepare));
    // This is the picture's last pixel, so the whole block has been drawn by the time it matches.
    EXPECT_EQ(session.Pixel(100, 40), Art(49, 39)) << c.typed;
  }
}

TEST(LoadCommand, SavedPictureComesBackTheSame) {
  // The erase between save and load leaves the file as the only source of the dots. One dot lies
  // on the rectangle's own corner (51, 1), where the selection outline also runs, so an outline
  // saved with the picture would show there or along the edges.
  Session session(Script()
                      .Dot(60, 10)
                      .Dot(90, 30)
                      .Dot(51, 1)
                      .Save(At(51, 1), At(100, 40), "pic")
                      .Confirmed(kEraseCell)
                      .Load("pic")
                      .End());
  for (int y = 1; y <= 40; ++y) {
    for (int x = 51; x <= 100; ++x) {
      bool dot =
          (x == 60 && y == 10) || (x == 90 && y == 30) || (x == 51 && y == 1);
      ASSERT_EQ(session.Pixel(x, y), dot ? kPenColor : 0) << x << " " << y;
    }
  }
}

TEST(LoadCommand, FileOfAnotherWriterLoads) {
  // Another tag, segment and offset, and only as much data as the block.
  auto prepare = [] {
    const int width = 20, height = 5;
    // The header is a tag byte, then segment and offset, each low byte first: here 1234h and 0.
    std::vector<std::uint8_t> file = {0x00, 0x34, 0x12, 0x00, 0x00};
    // The length counts the block's two size words and its pixels: 4 + 20 * 5 = 104. With the
    // seven header bytes the file has 111 bytes, against 58891 for one that the save command
    // writes.
    const std::size_t length = 4 + width * height;
    file.push_back(length & 0xFF);
    file.push_back(length >> 8);
    // The width is stored in bits, eight to a pixel, so 20 pixels become 160. The height that
    // follows is stored in rows.
    file.push_back(width * 8 & 0xFF);
    file.push_back(width * 8 >> 8);
    file.push_back(height);
    file.push_back(0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) file.push_back(Art(x, y));
    }
    std::ofstream("PIC.BSV", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  };
  Session session(Script().Load("pic").End(), Prepared(prepare));
  EXPECT_EQ(session.Pixel(51, 1), Art(0, 0));
  EXPECT_EQ(session.Pixel(70, 5), Art(19, 4));
  // Column 71 is the first one past the 20 columns from 51.
  EXPECT_EQ(session.Pixel(71, 5), 0);
}

// A picture named on the command line: after the welcome key, the screen
// and the state that the load command leaves with its name typed, the
// picture read from the path given, whatever its name.
app::testing::SessionOptions Named(std::string path, std::string name,
                                   std::function<void()> prepare) {
  app::testing::SessionOptions options = Prepared(std::move(prepare));
  // The path finds the file and the name becomes the program's file_name, so the two may differ in
  // directory, case and extension.
  options.picture = app::StartPicture{std::move(path), std::move(name)};
  return options;
}

TEST(NamedPicture, ShowsWhatTheLoadCommandShows) {
  // The same pixels go into both files, one to be reached by its path and one by a typed name. Any
  // difference between the two screens then comes from the way of loading.
  auto prepare = [] {
    fs::create_directory("album");
    WriteBlockFile("album/My Cat.bsv", 50, 40, Art);
    WriteBlockFile("PIC.BSV", 50, 40, Art);
  };
  // Both scripts end with the same pointer move, so the pointer's place can't make the screens
  // differ.
  Session loaded(Script().Load("pic").Then("mouse 400 60").End(),
                 Prepared(prepare));
  Session named(Script().Then("mouse 400 60").End(),
                Named("album/My Cat.bsv", "My Cat", prepare));
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(named.Pixel(x, y), loaded.Pixel(x, y)) << x << " " << y;
    }
  }
  EXPECT_EQ(named.Pixel(51, 1), Art(0, 0));
  EXPECT_EQ(named.program().file_name, "My Cat");
  EXPECT_TRUE(named.program().cursor_shown());
  // Loading doesn't write the undo picture; a pencil stroke does.
  EXPECT_FALSE(fs::exists(named.dir() / "OOPS.BSV"));
}

TEST(NamedPicture, TheLoadsOwnErrorsThenANormalCanvas) {
  auto short_file = [] {
    // These 13 bytes are enough for a header. Bytes 5 and 6, a space and a p, read as the length
    // 7020h or 28704, while only 6 bytes follow, so the file is too short for its own header.
    std::ofstream("text.bsv", std::ios::binary) << "not a picture";
  };
  struct Case {
    const char* path;
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"text.bsv", "text", "File Error Number  54"},
                        Case{"gone.bsv", "gone", "File GONE not found."},
                        Case{".", ".", "File Error Number  75"}}) {
    // The script has no load step, since the picture is read at the start. The message for
    // gone.bsv shows the given name in upper case, without the extension of the path.
    Session reported(Script().End(), Named(c.path, c.name, short_file));
    EXPECT_TRUE(StatusShows(reported, c.message)) << c.path;
    Session goes_on(Script().Dismiss().Dot(150, 60).End(),
                    Named(c.path, c.name, short_file));
    EXPECT_FALSE(goes_on.quit()) << c.path;
    EXPECT_EQ(goes_on.Pixel(150, 60), kPenColor) << c.path;
    EXPECT_EQ(goes_on.Pixel(50, 60), 15) << c.path;  // the frame is drawn
  }
}

}  // namespace
}  // namespace kelmor::commands::testing
