// The shipped pictures and manual as built: where the toolbox cells, the
// confirmation boxes, the page arrows and the swatches lie on the screen,
// and that the files come again byte for byte from their source art.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace kelmor::data {
namespace {

namespace fs = std::filesystem;

// A file is a 7-byte header followed by the whole work buffer: 7 + 58884 = 58891.
constexpr std::size_t kFileSize = 58891;
constexpr std::size_t kBufferSize = 58884;
const char kPageLetters[] = "0123456789ABCDEF";

// Stream buffer iterators keep the whitespace bytes that formatted reading would skip. A file that
// can't be opened gives an empty vector and no error, so a caller has to check the size before it
// indexes.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The page must be 0 to 15; 10 gives DEFAULTA.PAL.
std::string PageFile(int page) {
  return std::string("DEFAULT") + kPageLetters[page] + ".PAL";
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names{"TOOL.ICO"};
  for (int page = 0; page < 16; ++page) names.push_back(PageFile(page));
  return names;
}

// Low byte first: 0x04, 0xE6 reads as 4 + 230 * 256 = 58884. The byte after `at` must exist too,
// as nothing checks it here.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

struct Rect {
  int x1, y1, x2, y2;  // bounds included
};

// The start-up screen with a toolbox and a colour page drawn on it.
class Screen {
 public:
  Screen(const std::string& toolbox, const std::string& page) {
    // The order matters where the two pictures overlap: the page is drawn second and covers the
    // toolbox.
    Draw(toolbox, 0, 0);
    Draw(page, 50, 144);
  }
  int At(int x, int y) const { return pixels_[y * 320 + x]; }
  // Goes row by row, so two rectangles of the same size give lists that can be compared pixel for
  // pixel.
  std::vector<int> Pixels(Rect r) const {
    std::vector<int> out;
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) out.push_back(At(x, y));
    }
    return out;
  }
  std::set<int> Colors(Rect r) const {
    std::vector<int> p = Pixels(r);
    return {p.begin(), p.end()};
  }

 private:
  // The ASSERT macros need a function that returns void, which is why the loading is not done in
  // the constructor itself. They leave only this function: after a failure the constructor goes
  // on, and the picture's area keeps what it held.
  void Draw(const std::string& name, int x, int y) {
    const auto bytes = ReadBytes(fs::path(KELMOR_DATA_DIR) / name);
    ASSERT_EQ(bytes.size(), kFileSize) << name;
    // The width is stored in bits, at 8 to a pixel, so 2160 means 270 columns.
    const int width = Word(bytes, 7) / 8;
    const int height = Word(bytes, 9);
    ASSERT_LE(x + width, 320) << name;
    ASSERT_LE(y + height, 200) << name;
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        // Pixels start at byte 11, after the header and the two size words, one byte each and with
        // no padding between rows.
        pixels_[(y + r) * 320 + x + c] = bytes[11 + r * width + c];
      }
    }
  }
  std::array<std::uint8_t, 320 * 200> pixels_{};
};

TEST(PictureFiles, HoldOneBlockInAWholeWorkBuffer) {
  for (const std::string& name : PictureNames()) {
    SCOPED_TRACE(name);
    const auto bytes = ReadBytes(fs::path(KELMOR_DATA_DIR) / name);
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(bytes[0], 0xFD);
    EXPECT_EQ(Word(bytes, 3), 0x0036);
    EXPECT_EQ(Word(bytes, 5), static_cast<int>(kBufferSize));
    const int bits = Word(bytes, 7);
    const int height = Word(bytes, 9);
    EXPECT_EQ(bits % 8, 0);
    // The block is its 4 size bytes plus the pixels. It must be known to fit before the iterator
    // just past it is formed; what remains of the buffer has to be zero.
    const std::size_t block = 4 + std::size_t(bits / 8) * height;
    ASSERT_LE(block, kBufferSize);
    EXPECT_TRUE(std::all_of(bytes.begin() + 7 + block, bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(PictureFiles, BlocksCoverTheirRegionsAndStayClearOfTheRest) {
  const auto tool = ReadBytes(fs::path(KELMOR_DATA_DIR) / "TOOL.ICO");
  EXPECT_LE(Word(tool, 7) / 8, 50) << "the canvas frame is at column 50";
  EXPECT_GE(Word(tool, 7) / 8, 39) << "the right column reaches column 38";
  EXPECT_GE(Word(tool, 9), 126) << "the yes box reaches row 125";
  for (int page = 0; page < 16; ++page) {
    SCOPED_TRACE(PageFile(page));
    const auto bytes = ReadBytes(fs::path(KELMOR_DATA_DIR) / PageFile(page));
    const int width = Word(bytes, 7) / 8;
    const int height = Word(bytes, 9);
    // The page is drawn from column 50, so a width of 270 ends at the screen's edge, 50 + 270 =
    // 320, and a width of 164 ends at column 213.
    EXPECT_LE(width, 270);
    EXPECT_GE(width, 164) << "swatches reach column 212, the outline 213";
    // With the top at row 144, these two bounds leave a height of 39 or 40.
    EXPECT_LE(144 + height - 1, 183) << "status lines begin at row 184";
    EXPECT_GE(144 + height - 1, 182) << "the outline below row 181";
  }
}

struct Cell {
  const char* tool;
  Rect rect;  // the button's face inside the lines around it
};

// Presses reach pixel columns 0-18 and 20-38; the lines take columns 0, 19
// and 38.
constexpr Cell kCells[] = {
    {"quit", {1, 1, 18, 18}},       {"circle", {20, 1, 37, 18}},
    {"oval", {1, 20, 18, 37}},      {"line", {20, 20, 37, 37}},
    {"box", {1, 39, 18, 56}},       {"fill", {20, 39, 37, 56}},
    {"erase", {1, 58, 18, 75}},     {"save", {20, 58, 37, 75}},
    {"load", {1, 77, 18, 94}},      {"undo", {20, 77, 37, 94}},
    {"airbrush", {1, 96, 18, 112}}, {"eraser", {20, 96, 37, 112}},
};

TEST(ToolboxPicture, EveryCellShowsAnIconOfItsOwn) {
  const Screen screen("TOOL.ICO", "DEFAULT0.PAL");
  for (const Cell& a : kCells) {
    SCOPED_TRACE(a.tool);
    EXPECT_GT(screen.Colors(a.rect).size(), 1u);
    for (const Cell& b : kCells) {
      // Both loops walk the same array by reference, so equal addresses mean the cell is being
      // compared with itself.
      if (&a == &b) continue;
      // The top 17 rows: the height every cell has.
      Rect ra{a.rect.x1, a.rect.y1, a.rect.x2, a.rect.y1 + 16};
      Rect rb{b.rect.x1, b.rect.y1, b.rect.x2, b.rect.y1 + 16};
      EXPECT_NE(screen.Pixels(ra), screen.Pixels(rb)) << "same as " << b.tool;
    }
  }
}

TEST(ToolboxPicture, BoundariesBetweenCellsAreDrawnLines) {
  const Screen screen("TOOL.ICO", "DEFAULT0.PAL");
  std::vector<Rect> lines = {
      {19, 0, 19, 113}, {0, 0, 0, 113}, {38, 0, 38, 113}};
  // The gap from 95 to 113 is one row shorter than the others, so the lowest cells have faces of
  // 17 rows where the rest have 18.
  for (int y : {0, 19, 38, 57, 76, 95, 113}) lines.push_back({0, y, 38, y});
  // Sampled where a column line meets a row line; every line must then consist of this one colour,
  // without a gap.
  const int separator = screen.At(19, 0);
  EXPECT_NE(separator, 0) << "a line must show on the black screen";
  for (Rect r : lines) {
    EXPECT_EQ(screen.Colors(r), std::set<int>{separator})
        << "line " << r.x1 << "," << r.y1 << " to " << r.x2 << "," << r.y2;
  }
}

TEST(ToolboxPicture, YesBoxAndNoMarkAreDistinctMarks) {
  const Screen screen("TOOL.ICO", "DEFAULT0.PAL");
  const Rect yes{1, 119, 18, 125};
  const Rect no{20, 119, 37, 125};
  EXPECT_GT(screen.Colors(yes).size(), 1u);
  EXPECT_GT(screen.Colors(no).size(), 1u);
  EXPECT_NE(screen.Pixels(yes), screen.Pixels(no));
  EXPECT_TRUE(std::set<int>(screen.Colors(yes)) != screen.Colors(no))
      << "yes and no should differ in colour, not only in shape";
}

int Brightness(int color) {
  // The colour is used directly as the palette index, and the brightness is the plain sum of the
  // three channels, unweighted.
  const platform::Rgb rgb = platform::DefaultPalette()[color];
  return rgb.r + rgb.g + rgb.b;
}

TEST(ColorPages, EveryPickableSwatchPixelIsOneOfThePagesColors) {
  const Rect swatches{60, 145, 212, 181};
  for (int page = 0; page < 16; ++page) {
    SCOPED_TRACE(PageFile(page));
    const Screen screen("TOOL.ICO", PageFile(page));
    std::set<int> expected;
    for (int i = 0; i < 16; ++i) expected.insert(page * 16 + i);
    // Comparing whole sets catches a missing colour as well as a stray one, such as a dividing
    // line that a click could pick. Page 3 must show exactly 48 to 63.
    EXPECT_EQ(screen.Colors(swatches), expected);
    // Two rows of eight, in order.
    for (int i = 0; i < 16; ++i) {
      // Swatches lie 19 columns apart and are probed near the middle. Number 10 is the third of
      // the second row: column 60 + 38 + 9 = 107, row 172.
      EXPECT_EQ(screen.At(60 + 19 * (i % 8) + 9, i < 8 ? 153 : 172),
                page * 16 + i)
          << "swatch " << i;
    }
  }
}

TEST(ColorPages, SwatchesHaveALightOutlineOutsideThePickableArea) {
  const std::vector<Rect> outline = {{59, 144, 213, 144},
                                     {59, 182, 213, 182},
                                     {59, 144, 59, 182},
                                     {213, 144, 213, 182}};
  for (int page = 0; page < 16; ++page) {
    SCOPED_TRACE(PageFile(page));
    const Screen screen("TOOL.ICO", PageFile(page));
    for (Rect r : outline) {
      for (int color : screen.Colors(r)) EXPECT_GE(Brightness(color), 300);
    }
  }
}

TEST(ColorPages, ArrowsAreDrawnAndTheLetterTellsThePagesApart) {
  const Rect back{51, 145, 59, 162};
  const Rect forward{51, 164, 59, 181};
  const Rect letter{214, 145, 237, 181};
  std::set<std::vector<int>> letters;
  for (int page = 0; page < 16; ++page) {
    SCOPED_TRACE(PageFile(page));
    const Screen screen("TOOL.ICO", PageFile(page));
    EXPECT_GT(screen.Colors(back).size(), 1u);
    EXPECT_GT(screen.Colors(forward).size(), 1u);
    // Both areas are 9 by 18 pixels, so the lists can differ only through what is drawn, not
    // through their length.
    EXPECT_NE(screen.Pixels(back), screen.Pixels(forward));
    // The set merges equal pictures, so two pages with the same letter area would leave fewer than
    // 16 entries.
    letters.insert(screen.Pixels(letter));
  }
  EXPECT_EQ(letters.size(), 16u);
}

int RunGenerator(const fs::path& art, const fs::path& out) {
  // The quotes keep paths with spaces in one piece. The result of std::system is an encoded
  // status, so callers compare it with 0 and read nothing more into it.
  const std::string command = std::string("\"") + KELMOR_PICGEN + "\" \"" +
                              art.string() + "\" \"" + out.string() +
                              "\" 2>/dev/null";
  return std::system(command.c_str());
}

class Regenerated : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id, seed and test name together keep tests that run at the same time out of each
    // other's directory.
    dir_ =
        fs::temp_directory_path() /
        ("kelmor_pictures_" + std::to_string(::getpid()) + "_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left under the same name by an earlier run would otherwise mix with the new output; a
    // directory that doesn't exist is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Regenerated, PicturesMatchTheBuiltOnesByteForByte) {
  ASSERT_EQ(RunGenerator(fs::path(KELMOR_SOURCE_DIR) / "data" / "art", dir_),
            0);
  for (const std::string& name : PictureNames()) {
    EXPECT_EQ(ReadBytes(dir_ / name),
              ReadBytes(fs::path(KELMOR_DATA_DIR) / name))
        << name;
  }
}

TEST_F(Regenerated, ArtOfTheWrongSizeIsRefused) {
  const fs::path art = dir_ / "art";
  // The generator gets a copy, so the row added below never touches the art in the source tree.
  fs::copy(fs::path(KELMOR_SOURCE_DIR) / "data" / "art", art);
  // The stream is a temporary that closes at the end of this statement, so the extra row is
  // written out before the generator reads the file.
  std::ofstream(art / "circle.txt", std::ios::app) << "..................\n";
  EXPECT_NE(RunGenerator(art, dir_ / "out"), 0);
}

TEST(Manual, IsPlainTextWithinEightyColumnsAsShipped) {
  const auto doc = ReadBytes(fs::path(KELMOR_DATA_DIR) / "KELMOR.DOC");
  EXPECT_EQ(doc,
            ReadBytes(fs::path(KELMOR_SOURCE_DIR) / "data" / "KELMOR.DOC"));
  ASSERT_FALSE(doc.empty());
  EXPECT_EQ(doc.back(), '\n');
  int line = 1;
  int column = 0;
  for (std::uint8_t b : doc) {
    // The newline is handled first because it lies below 32 and would fail the check for printable
    // bytes; a tab or a carriage return does fail it.
    if (b == '\n') {
      ++line;
      column = 0;
      continue;
    }
    // Counted before the check, so the 80th byte of a line passes and the 81st fails.
    ++column;
    EXPECT_TRUE(b >= 32 && b < 127) << "line " << line << " byte " << int(b);
    EXPECT_LE(column, 80) << "line " << line;
  }
}

TEST(Manual, NamesTheFilesTheProgramUses) {
  const auto bytes = ReadBytes(fs::path(KELMOR_DATA_DIR) / "KELMOR.DOC");
  const std::string doc(bytes.begin(), bytes.end());
  for (const char* name : {"TOOL.ICO", "DEFAULT0.PAL", "DEFAULTF.PAL",
                           "OOPS.BSV", "UNDO.BSV", ".BSV"}) {
    EXPECT_NE(doc.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kelmor::data
