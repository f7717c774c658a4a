// What the four shape tools share: the start, the scratch copy and its
// failures, and the frames a replay snapshot shows while a shape is dragged.
#include "tools/rubber_band.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "core/program.h"
#include "platform/palette.h"
#include "platform/still_host.h"
#include "tests/app/script_builder.h"
#include "tests/app/session_checks.h"

namespace kelmor::tools::testing {
namespace {

using app::testing::At;
using app::testing::Extent;
using app::testing::kBoxCell;
using app::testing::kCircleCell;
using app::testing::kLineCell;
using app::testing::kOvalCell;
using app::testing::kPenColor;
using app::testing::PaintedExtent;
using app::testing::Point;
using app::testing::Script;
using app::testing::Session;

TEST(AwaitStart, TheButtonIsTestedBeforeTheLeftEdge) {
  struct Case {
    int buttons;
    bool starts;
    int readings;  // x, x, y, y of the inside test, the button, x and y
  };
  for (Case c : {Case{1, true, 5}, {0, false, 7}, {3, false, 7}}) {
    // Column 40, left of the canvas.
    platform::StillHost host({80, 60, c.buttons});
    core::Program program(host, {});
    program.display.SetGraphicsScreen();
    EXPECT_EQ(AwaitStart(program, "Line", true), c.starts) << c.buttons;
    EXPECT_EQ(host.readings(), c.readings) << c.buttons;
  }
}

TEST(TakeScratchCopy, AnUnwritableScratchFileIsReportedAndTheProgramGoesOn) {
  for (Point cell : {kCircleCell, kOvalCell, kLineCell, kBoxCell}) {
    // The start fails; after the key a pencil click draws as usual.
    Session session(Script()
                        .PickPen()
                        .Click(cell)
                        .Click(At(150, 60))
                        .Then("text trap.txt")
                        .Then("key Space")
                        .Click(At(200, 100))
                        .End(),
                    {.without = {}, .directories = {"UNDO.BSV"}});
    std::vector<std::uint8_t> dump = session.File("trap.txt");
    EXPECT_NE(
        std::string(dump.begin(), dump.end()).find("File Error Number  75"),
        std::string::npos)
        << cell.y;
    EXPECT_FALSE(session.quit());
    EXPECT_EQ(PaintedExtent(session), (Extent{200, 100, 200, 100}));
    EXPECT_EQ(session.program().display.clip().right, 319);
    EXPECT_EQ(session.File("OOPS.BSV").size(), 58891u);
  }
}

// The screen's colour at (x, y) in an indexed PNG written by `snap`.
platform::Rgb SnapPixel(const std::filesystem::path& path, int x, int y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  const std::uint8_t* p = &rgb[(y * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

TEST(RubberBand, SnapshotsWhileDraggingShowOneWholeShape) {
  // Circle from (150, 60) through (170, 65): r = 20. Snapshots and text
  // dumps at every request over several passes.
  constexpr int kShots = 30;
  Script script = Script().PickPen().Click(kCircleCell).Click(At(150, 60));
  script.Move(At(170, 65)).Pause(1);
  for (int i = 0; i < kShots; ++i) {
    const std::string name = std::to_string(i);
    script.Then("snap s" + name + ".png", i ? 0.01 : 0);
    script.With("text t" + name + ".txt");
  }
  Session session(script.End());
  const platform::Rgb drawn = platform::DefaultPalette()[kPenColor];
  for (int i = 0; i < kShots; ++i) {
    const std::string name = std::to_string(i);
    EXPECT_EQ(SnapPixel(session.dir() / ("s" + name + ".png"), 130, 60), drawn)
        << "snapshot " << i;
    std::vector<std::uint8_t> dump = session.File("t" + name + ".txt");
    std::string text(dump.begin(), dump.end());
    EXPECT_NE(text.find(" 119  64 Circle"), std::string::npos) << i;
    EXPECT_EQ(text.substr(text.size() - 41), std::string(40, ' ') + "\n")
        << "no half-written status line in dump " << i;
  }
}

}  // namespace
}  // namespace kelmor::tools::testing
