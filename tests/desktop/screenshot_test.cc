// Screenshot names and files.
#include "hosts/desktop/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/palette.h"

namespace kelmor::desktop {
namespace {

namespace fs = std::filesystem;

// Checks how screenshot names are chosen and what the two PNG files hold, by reading the files
// back from disk. Each test works in a directory of its own, made when the fixture is built and
// removed with everything in it afterwards. NextScreenshotFiles picks a pair of names for that
// directory and WriteScreenshots fills them; a test then reads the size, colour type and pixel
// shape out of the bytes. A refused write shows twice: as false from the call, and as text from
// TakeReport on the store that both calls were given.
class ScreenshotTest : public ::testing::Test {
 protected:
  // The process id and the test's name both go into the path, so tests run side by side in several
  // processes do not see each other's numbered files.
  ScreenshotTest()
      : dir_((fs::temp_directory_path() /
              (std::string("kelmor-screenshot-") + std::to_string(::getpid()) +
               "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string()) {
    fs::create_directories(dir_);
  }
  // remove_all deletes a symbolic link itself and not what it points at.
  ~ScreenshotTest() override { fs::remove_all(dir_); }
  void Touch(const std::string& name) {
    std::ofstream(dir_ + "/" + name) << "x";
  }

  // Width, height and colour type from a PNG's header.
  struct PngHeader {
    int width, height, color_type;
  };
  PngHeader ReadHeader(const fs::path& path) {
    // A file that is missing or too short leaves zeros in the array, so the size checks fail
    // instead of reading stray memory.
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[26] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // PNG stores numbers with the high byte first: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
    auto word = [&](int at) {
      return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
             bytes[at + 3];
    };
    return {word(16), word(20), bytes[25]};
  }

  // The pHYs chunk's pixels per unit across and down, 0 0 without one.
  std::pair<int, int> ReadAspect(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t at = bytes.find("pHYs");
    // The four letters of the name come before the two four-byte numbers, so 12 bytes must be
    // there from the match on.
    if (at == std::string::npos || at + 12 > bytes.size()) return {0, 0};
    auto word = [&](std::size_t from) {
      int value = 0;
      for (int i = 0; i < 4; ++i) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be widened
        // with ones and overwrite the higher bytes.
        value = value << 8 | static_cast<unsigned char>(bytes[from + i]);
      }
      return value;
    };
    return {word(at + 4), word(at + 8)};
  }

  storage::QuietFileStore files_;
  std::string dir_;
};

// Asking twice gives 001 both times, so choosing names creates no file. Afterwards 001 is taken by
// an indexed file and 002 by a scaled one alone, and either is enough to push the pair on to 003.
TEST_F(ScreenshotTest, NamesCountUpPastEitherFile) {
  EXPECT_EQ(NextScreenshotFiles(files_, dir_).indexed,
            dir_ + "/kelmor-001.png");
  EXPECT_EQ(NextScreenshotFiles(files_, dir_).scaled,
            dir_ + "/kelmor-001-scaled.png");
  Touch("kelmor-001.png");
  Touch("kelmor-002-scaled.png");
  EXPECT_EQ(NextScreenshotFiles(files_, dir_).indexed,
            dir_ + "/kelmor-003.png");
  // The current directory adds no "./" to the name. This needs a working directory without
  // screenshots numbered 001.
  EXPECT_EQ(NextScreenshotFiles(files_, ".").indexed, "kelmor-001.png");
}

// Links planted at the names, by another user in a shared directory say:
// no name is followed, whether the link dangles or points at a file, and
// one planted after the name was chosen is not replaced either.
TEST_F(ScreenshotTest, PlantedLinksAreNeverWrittenThrough) {
  std::ofstream(dir_ + "/victim.txt") << "the victim's own text";
  fs::create_symlink(dir_ + "/victim.txt", dir_ + "/kelmor-001.png");
  // This link's target does not exist, so a check that follows links would take number 002 for
  // free.
  fs::create_symlink(dir_ + "/gone.txt", dir_ + "/kelmor-002-scaled.png");
  auto screen = std::make_unique<platform::Screen>();
  const ScreenshotFiles names = NextScreenshotFiles(files_, dir_);
  EXPECT_EQ(names.indexed, dir_ + "/kelmor-003.png");
  // The name was free when chosen and is taken now, so only the write itself can notice it.
  fs::create_symlink(dir_ + "/victim.txt", names.indexed);
  EXPECT_FALSE(WriteScreenshots(files_, *screen, true, 640, 480, names));
  EXPECT_EQ(files_.TakeReport(), names.indexed + ": cannot write: File exists");
  // Number 003 is now held by the link, so a fresh choice lands on 004 and succeeds.
  EXPECT_TRUE(WriteScreenshots(files_, *screen, true, 640, 480,
                               NextScreenshotFiles(files_, dir_)));
  std::ifstream in(dir_ + "/victim.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "the victim's own text");
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(dir_ + "/gone.txt"));
  EXPECT_TRUE(fs::exists(dir_ + "/kelmor-004.png"));
}

TEST_F(ScreenshotTest, IndexedScreenAndScaledPicture) {
  struct Case {
    platform::ScreenMode mode;
    bool four_by_three;
    int width, window_width, window_height;
    std::pair<int, int> aspect;  // the indexed picture's pixel shape
  };
  // The pixel shapes follow from 4:3: 320 / 6 to 200 / 5 is 53.3 to 40, and 640 / 12 gives the
  // same width. Without 4:3 no shape is recorded, and the odd 333 x 777 window shows that the
  // scaled file takes the window's size as it is.
  for (const Case& c :
       {Case{platform::ScreenMode::kGraphics, true, 320, 1280, 960, {6, 5}},
        Case{platform::ScreenMode::kText, true, 640, 1000, 600, {12, 5}},
        Case{platform::ScreenMode::kGraphics, false, 320, 333, 777, {0, 0}}}) {
    auto screen = std::make_unique<platform::Screen>();
    screen->mode = c.mode;
    // Files of earlier cases stay in the directory, so each case gets the next number.
    const ScreenshotFiles files = NextScreenshotFiles(files_, dir_);
    ASSERT_TRUE(WriteScreenshots(files_, *screen, c.four_by_three,
                                 c.window_width, c.window_height, files));
    const PngHeader indexed = ReadHeader(files.indexed);
    EXPECT_EQ(indexed.width, c.width);
    EXPECT_EQ(indexed.height, 200);
    EXPECT_EQ(indexed.color_type, 3);  // palette
    EXPECT_EQ(ReadAspect(files.indexed), c.aspect);
    // The scaled picture already has its shape in its size, so it carries no pixel shape.
    EXPECT_EQ(ReadAspect(files.scaled), std::make_pair(0, 0));
    const PngHeader scaled = ReadHeader(files.scaled);
    EXPECT_EQ(scaled.width, c.window_width);
    EXPECT_EQ(scaled.height, c.window_height);
    EXPECT_EQ(scaled.color_type, 2);  // RGB
  }
}

// The scaled file is the window as it shows the picture: letterboxed in
// black, the picture's own colours inside its place.
TEST_F(ScreenshotTest, TheWindowAtItsSizeWithItsBorder) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  std::fill(screen->graphics.begin(), screen->graphics.end(), 9);  // blue
  const shared::RgbImage shown = ShownInWindow(*screen, true, 1000, 600);
  ASSERT_EQ(shown.width, 1000);
  ASSERT_EQ(shown.height, 600);
  // 600 tall at 4:3 is 800 wide, 100 of border either side.
  auto pixel = [&](int x, int y) {
    // Rows follow each other without padding, three bytes a pixel: (100, 299) starts at (299 *
    // 1000 + 100) * 3 = 897300.
    const std::uint8_t* p = &shown.rgb[(std::size_t(y) * 1000 + x) * 3];
    return platform::Rgb{p[0], p[1], p[2]};
  };
  const platform::Rgb blue = platform::DefaultPalette()[9];
  // Columns 99 and 100, then 899 and 900, are the two sides of each edge; the first and last rows
  // show that there is no border above or below.
  for (int y : {0, 299, 599}) {
    EXPECT_EQ(pixel(99, y), (platform::Rgb{0, 0, 0})) << y;
    EXPECT_EQ(pixel(100, y), blue) << y;
    EXPECT_EQ(pixel(899, y), blue) << y;
    EXPECT_EQ(pixel(900, y), (platform::Rgb{0, 0, 0})) << y;
  }
}

TEST_F(ScreenshotTest, AnUnwritableDirectoryIsSaidOnceByName) {
  auto screen = std::make_unique<platform::Screen>();
  const std::string missing = dir_ + "/missing";
  EXPECT_FALSE(WriteScreenshots(files_, *screen, true, 640, 480,
                                NextScreenshotFiles(files_, missing)));
  // The whole report is compared, so a second message for the scaled file would fail the test.
  EXPECT_EQ(
      files_.TakeReport(),
      missing + "/kelmor-001.png: cannot write: No such file or directory");
}

}  // namespace
}  // namespace kelmor::desktop
