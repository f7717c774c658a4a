// The replay host: its clock, events, keys, end of run, snapshots and text
// dumps.
#include "hosts/replay/script_host.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/palette.h"

namespace kelmor::replay {
namespace {

using namespace replay;

class FakeSource : public platform::FrameSource {
 public:
  const platform::Screen& screen() const override { return screen_; }
  bool cursor_shown() const override { return true; }
  // Every frame counts as finished, so snapshots and dumps here are written at the first request
  // at or after their time.
  bool frame_complete() const override { return true; }
  platform::Screen screen_;
};

// Does not attach a source; a test whose script writes a snapshot or a dump has to call Attach
// itself. A script that does not parse fails the test with its line and message, and an empty
// script stands in so that the caller still gets a host.
ScriptHost HostFor(std::string_view text) {
  shared::ParseResult result = shared::ParseScript(text);
  if (auto* error = std::get_if<ParseError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return ScriptHost({});
  }
  return ScriptHost(std::get<std::vector<Event>>(std::move(result)));
}

// Polls until the clock reads `ticks` (it must not have passed it).
void PollUntil(ScriptHost& host, Ticks ticks) {
  // A failed ASSERT leaves only this function, and the calling test goes on. The loop stops on the
  // exact tick because each ReadPointer moves the clock by one.
  ASSERT_LE(host.clock(), ticks);
  while (host.clock() < ticks) host.ReadPointer();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What ReadPng found in a file. The pixels are palette indices, one byte each, row after row from
// the top without padding.
struct PngContents {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int color_type = 0;
  std::vector<platform::Rgb> palette;
  std::vector<std::uint8_t> pixels;
  // The pHYs chunk: pixels per unit across and down, and the unit; 0 0 -1
  // without one.
  png_uint_32 across = 0;
  png_uint_32 down = 0;
  int unit = -1;
};

// Gives back an empty PngContents, and fails the test, when the file cannot be opened. Callers
// that index into pixels rely on the size checks or on the file being there.
PngContents ReadPng(const std::filesystem::path& path) {
  PngContents out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ADD_FAILURE() << "no file " << path;
    return out;
  }
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero and
  // the failure branch runs. Both branches go on to the cleanup at the end, so the structures and
  // the file are released either way.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "unreadable PNG " << path;
  } else {
    png_init_io(png, file);
    // Without a transform the rows keep the stored palette indices; they are not expanded to
    // colours.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bit_depth = png_get_bit_depth(png, info);
    out.color_type = png_get_color_type(png, info);
    png_colorp colors = nullptr;
    int count = 0;
    // The colours belong to libpng's info structure, so they are copied before it is destroyed
    // below.
    png_get_PLTE(png, info, &colors, &count);
    for (int i = 0; i < count; ++i) {
      out.palette.push_back(
          platform::Rgb{colors[i].red, colors[i].green, colors[i].blue});
    }
    png_get_pHYs(png, info, &out.across, &out.down, &out.unit);
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < out.height; ++y) {
      // Takes one byte per pixel, which fits an image of 8 bits with a palette. Another format
      // would need a different row length.
      out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return out;
}

class ScriptHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // One directory per test and process: ctest may run tests side by side.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("script_host_test_" +
            std::string(
                testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(getpid()));
    // A process number can come round again, so files left by an earlier run are cleared first; an
    // old output could otherwise pass for a new one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // outputs go below it
  }
  void TearDown() override {
    // Leaves the directory before deleting it, so that the process does not stand in one that is
    // gone.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
  FakeSource source_;
};

// Only ReadPointer and PollKey cost a tick. The far-off end event keeps the run alive while the
// clock is checked.
TEST_F(ScriptHostTest, EachRequestTakesAHundredthOfAMillisecond) {
  ScriptHost host = HostFor("100000 end");
  EXPECT_EQ(host.Now(), 0.0);
  host.ReadPointer();
  host.PollKey();
  host.ReadPointer();
  EXPECT_EQ(host.clock(), 3);
  host.Now();
  host.Present();
  EXPECT_EQ(host.clock(), 3);
  // 2.5 ms are 250 ticks, on top of the 3 from the requests: 253.
  host.Wait(2.5);
  EXPECT_EQ(host.clock(), 253);
  // 0.004 ms is less than half a tick and adds nothing, and a negative wait does not turn the
  // clock back.
  host.Wait(0.004);
  host.Wait(-7);
  EXPECT_EQ(host.clock(), 253);
  EXPECT_DOUBLE_EQ(host.Now(), 2.53);
}

TEST_F(ScriptHostTest, AnEventTakesEffectAtTheFirstRequestAtItsTime) {
  for (Ticks time : {0, 1, 2, 7, 250}) {
    ScriptHost host = HostFor(std::to_string(time / 100.0) + " mouse 9 8");
    if (time > 0) {
      // The request made at tick time - 1 must not see the event yet, but it moves the clock on to
      // the event's own tick, where the next request must see it. At time 0 there is no tick
      // before, so the very first request applies it.
      PollUntil(host, time - 1);
      EXPECT_EQ(host.ReadPointer().x, 0) << "just before " << time;
    }
    ASSERT_EQ(host.clock(), time);
    EXPECT_EQ(host.ReadPointer().x, 9) << time;
  }
  ScriptHost host = HostFor("0.05 key a");
  PollUntil(host, 5);
  EXPECT_EQ(host.PollKey(), "a");  // a key poll applies events too
}

TEST_F(ScriptHostTest,
       AWaitCarriesTheClockPastEventsThatTheNextRequestApplies) {
  ScriptHost host = HostFor("3 mouse 1 2\n5 mouse 3 4\n9 mouse 5 6");
  // Waiting applies nothing by itself. The request at 6 ms then takes the events of 3 and 5 ms in
  // order, so the later position wins, and leaves the one of 9 ms alone.
  host.Wait(6);
  const platform::PointerState pointer = host.ReadPointer();
  EXPECT_EQ(pointer.x, 3);
  EXPECT_EQ(pointer.y, 4);
}

TEST_F(ScriptHostTest, ButtonsMakeTheDriverButtonWord) {
  ScriptHost host = HostFor(
      "1 press left\n2 press right\n3 release left\n4 press middle\n"
      "5 press left\n6 release all\n7 release right");
  // Left counts 1, right 2 and middle 4, added up while held: left and right give 3, right and
  // middle 6, all three 7. Releasing a button that is not held, as in the last step, changes
  // nothing.
  const int expected[] = {1, 3, 2, 6, 7, 0, 0};
  for (int i = 0; i < 7; ++i) {
    // Each request also costs a tick, so the clock runs a little ahead of whole milliseconds, at
    // most 6 ticks by the last step. That is far from the 100 ticks to the next event.
    host.Wait(1);
    EXPECT_EQ(host.ReadPointer().buttons, expected[i]) << "at " << i + 1;
  }
}

TEST_F(ScriptHostTest, KeysQueueInOrderAndComeOneAPoll) {
  ScriptHost host = HostFor("1 type ab\n1 key Up\n2 key \xC3\xA9");
  host.Wait(5);
  host.ReadPointer();  // applies the keys; a pointer request consumes none
  EXPECT_EQ(host.PollKey(), "a");
  EXPECT_EQ(host.PollKey(), "b");
  // An arrow key comes as two bytes, a zero and a letter, in a single poll. The length is given
  // because a plain literal would end at the zero.
  EXPECT_EQ(host.PollKey(), std::string("\0H", 2));
  // The script holds é as two UTF-8 bytes; the program gets the one-byte code 0x82, which the text
  // dump below turns back into é.
  EXPECT_EQ(host.PollKey(), "\x82");
  EXPECT_EQ(host.PollKey(), "");
}

TEST_F(ScriptHostTest, EndStopsTheRunAfterTheEventsBeforeIt) {
  ScriptHost host = HostFor(std::string("1 mouse 4 4\n2 text t.txt") +
                            "\n2 end\n2 mouse 7 7");
  host.Attach(source_);
  // Brings the clock to tick 199. The first request there sees only the move and costs the tick
  // that leads to 200, where the next one writes the dump, meets the end and throws.
  host.Wait(1.99);
  EXPECT_EQ(host.ReadPointer().x, 4);
  EXPECT_THROW(host.ReadPointer(), platform::QuitRequested);
  EXPECT_TRUE(std::filesystem::exists(PathOf("t.txt")));
  EXPECT_THROW(host.PollKey(), platform::QuitRequested);  // and from then on
  EXPECT_THROW(host.ReadPointer(), platform::QuitRequested);
}

TEST_F(ScriptHostTest, WithoutEndTheRunEndsASecondAfterTheLastEvent) {
  // The run ends 100000 ticks after the last event, or after 0 when there is none, and the last
  // tick answered is one less. For an event at 12.34 ms that is 1234 + 100000 - 1 = 101233.
  const struct {
    const char* script;
    Ticks last_answered;
  } cases[] = {
      {"", 99999},
      {"# only a comment\n", 99999},
      {"50 key a", 104999},
      {"0 key a\n12.34 mouse 1 1", 101233},
  };
  for (const auto& c : cases) {
    ScriptHost host = HostFor(c.script);
    host.Wait(static_cast<double>(c.last_answered) / kTicksPerMs);
    // This poll is answered on the last tick and moves the clock onto the end, so the next request
    // has to throw.
    EXPECT_NO_THROW(host.PollKey()) << c.script;
    EXPECT_THROW(host.ReadPointer(), platform::QuitRequested) << c.script;
  }
}

TEST_F(ScriptHostTest, SnapWritesTheGraphicsScreenAsAnIndexedPng) {
  for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i) {
    // The cast keeps the value modulo 256. Each row starts 193 further on than the one above, and
    // as 193 is odd, no two of the 200 rows are alike: rows swapped or shifted in the file would
    // show.
    source_.screen_.graphics[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  source_.screen_.mode = platform::ScreenMode::kGraphics;
  ScriptHost host = HostFor("0 snap g.png");
  host.Attach(source_);
  host.ReadPointer();
  const PngContents png = ReadPng(PathOf("g.png"));
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  EXPECT_EQ(png.bit_depth, 8);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
  const std::array<platform::Rgb, 256>& palette = platform::DefaultPalette();
  EXPECT_EQ(png.palette,
            std::vector<platform::Rgb>(palette.begin(), palette.end()));
  // The form with four iterators also compares the lengths, so missing or extra pixels fail too.
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(),
                         source_.screen_.graphics.begin(),
                         source_.screen_.graphics.end()));
  // Each pixel 5 wide to 6 tall, as the 4:3 picture shows it.
  EXPECT_EQ(png.across, 6u);
  // pHYs counts pixels per unit, so the numbers are the inverse of a pixel's size: 5 wide to 6
  // tall becomes 6 across to 5 down. Check: 320 x 5 to 200 x 6 is 1600 to 1200, or 4:3.
  EXPECT_EQ(png.down, 5u);
  EXPECT_EQ(png.unit, PNG_RESOLUTION_UNKNOWN);
}

TEST_F(ScriptHostTest, SnapOfTheTextScreenIs640Wide) {
  source_.screen_.mode = platform::ScreenMode::kText;
  source_.screen_.text[0] = 15;
  source_.screen_.text[639] = 7;
  // The very last pixel, checked through pixels.back(), shows that all 200 rows are written at the
  // full width.
  source_.screen_.text[640 * 200 - 1] = 200;
  ScriptHost host = HostFor("0 snap t.png");
  host.Attach(source_);
  host.ReadPointer();
  const PngContents png = ReadPng(PathOf("t.png"));
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 200);
  EXPECT_EQ(png.pixels[0], 15);
  EXPECT_EQ(png.pixels[639], 7);
  EXPECT_EQ(png.pixels[640], 0);
  EXPECT_EQ(png.pixels.back(), 200);
  // Pixels half as wide as on the graphics screen need twice as many across: 640 x 5 to 200 x 12
  // is 3200 to 2400, again 4:3.
  EXPECT_EQ(png.across, 12u);  // 5 wide to 12 tall
  EXPECT_EQ(png.down, 5u);
}

TEST_F(ScriptHostTest, SnapTakesTheScreenAsItIsWhenDue) {
  source_.screen_.mode = platform::ScreenMode::kGraphics;
  // Due at tick 2. The three requests come at ticks 0, 1 and 2, so the third writes the file while
  // the pixel is 2; the value 3 is set too late to be in it.
  ScriptHost host = HostFor("0.02 snap due.png");
  host.Attach(source_);
  host.ReadPointer();
  source_.screen_.graphics[5] = 1;
  host.ReadPointer();
  source_.screen_.graphics[5] = 2;
  host.ReadPointer();
  source_.screen_.graphics[5] = 3;
  EXPECT_EQ(ReadPng(PathOf("due.png")).pixels[5], 2);
}

TEST_F(ScriptHostTest, TextDumpsTheGraphicsGridIn40Columns) {
  platform::Screen& screen = source_.screen_;
  screen.mode = platform::ScreenMode::kGraphics;
  screen.cells[0] = 'A';
  screen.cells[2] = 0x82;   // é
  screen.cells[39] = 0xDB;  // █
  screen.cells[40] = 1;     // ☺, first cell of row 2
  // One real space next to cells never set: both must come out as spaces, so the last row reads
  // two blanks and then z.
  screen.cells[24 * 40 + 1] = ' ';
  screen.cells[24 * 40 + 2] = 'z';
  ScriptHost host = HostFor("0 text g.txt");
  host.Attach(source_);
  host.ReadPointer();
  const std::string blank(40, ' ');
  std::string expected = "A \xC3\xA9" + std::string(36, ' ') +
                         "\xE2\x96\x88\n" + "\xE2\x98\xBA" +
                         std::string(39, ' ') + "\n";
  for (int row = 2; row < 24; ++row) expected += blank + "\n";
  expected += "  z" + std::string(37, ' ') + "\n";
  // The comparison covers the whole file: 25 rows of 40 characters, trailing blanks kept, each row
  // closed by a line end.
  EXPECT_EQ(ReadFile(PathOf("g.txt")), expected);
}

TEST_F(ScriptHostTest, TextDumpsTheTextScreenIn80Columns) {
  platform::Screen& screen = source_.screen_;
  screen.mode = platform::ScreenMode::kText;
  screen.cells[79] = 0xE3;  // π
  screen.cells[80] = 'x';   // row 2 in 80 columns
  // Calls DumpText directly, without a host or a file.
  const std::string dump = DumpText(screen);
  std::istringstream lines(dump);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, std::string(79, ' ') + "\xCF\x80");
  std::getline(lines, line);
  EXPECT_EQ(line, "x" + std::string(79, ' '));
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  // 2000 characters, 25 line ends and the second byte of π make 2026 bytes.
  EXPECT_EQ(dump.size(), 80u * 25 + 25 + 1);  // π takes two bytes
}

TEST_F(ScriptHostTest, OutputGoesToPathsRelativeToTheCurrentDirectory) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  ScriptHost host = HostFor("0 text here.txt\n0 snap here.png");
  host.Attach(source_);
  // Both outputs are due at tick 0, so this one request writes both.
  host.ReadPointer();
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "here.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "here.png"));
}

TEST_F(ScriptHostTest, AnUnwritableOutputNamesTheLineAndFile) {
  for (const char* verb : {"snap", "text"}) {
    ScriptHost host = HostFor(std::string("\n0 ") + verb + " missing/dir/out");
    host.Attach(source_);
    try {
      host.ReadPointer();
      // Reached only if the request did not throw; without it a host that ignored the failed write
      // would pass.
      ADD_FAILURE() << verb << " did not fail";
    } catch (const ScriptOutputError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message,
                "line 2: missing/dir/out: cannot write: No such file or "
                "directory");
    }
  }
}

TEST_F(ScriptHostTest, FromFileLoadsAScriptOrGivesItsError) {
  std::ofstream(PathOf("good.txt")) << "0 mouse 2 3\n";
  std::ofstream(PathOf("bad.txt")) << "0 mouse 2 3\n1 wiggle\n";
  auto good = ScriptHost::FromFile(PathOf("good.txt"));
  ASSERT_TRUE(std::holds_alternative<ScriptHost>(good));
  EXPECT_EQ(std::get<ScriptHost>(good).ReadPointer().y, 3);
  // The first line is valid and the second is not. The error comes from loading, before a single
  // request plays the first event.
  auto bad = ScriptHost::FromFile(PathOf("bad.txt"));
  ASSERT_TRUE(std::holds_alternative<ParseError>(bad));
  EXPECT_EQ(std::get<ParseError>(bad),
            (ParseError{2, "unknown verb 'wiggle'"}));
}

}  // namespace
}  // namespace kelmor::replay
