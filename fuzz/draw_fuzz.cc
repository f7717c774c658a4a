// The drawing services on any arguments: after any clip rectangle and any
// sequence of pixels, lines, boxes, ellipses and fills, no pixel outside the
// clip rectangle has changed, and the only failures are the numbered ones.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "fuzz/screen_check.h"
#include "platform/display.h"
#include "platform/failure.h"

namespace kelmor::fuzz {
namespace {

// Turns the fuzzer's bytes into an optional clip rectangle and up to sixteen drawing calls on a
// painted screen, trapping when a rule breaks. The order matters: the screen is painted and the
// clip set, then both are copied as the reference, and only then does drawing start. Failures with
// the expected numbers count as normal; an exception of another type is not caught here and so
// ends the run.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void Draw(platform::Display& display, FuzzInput& in) {
  const int op = in.Byte() % 7;
  const double x1 = in.Real(), y1 = in.Real(), x2 = in.Real(), y2 = in.Real();
  // Signed, so colours from -128 to 127 are tried, negative ones included.
  const double color = static_cast<std::int8_t>(in.Byte());
  switch (op) {
    case 0:
      display.PlotPixel(x1, y1, color);
      break;
    case 1:
      display.DrawLine(x1, y1, x2, y2, color);
      break;
    case 2:
      display.DrawBox(x1, y1, x2, y2, color);
      break;
    case 3:
      display.FillBox(x1, y1, x2, y2, color);
      break;
    case 4:
      display.DrawEllipse(x1, y1, x2, color);
      break;
    case 5:
      display.DrawEllipse(x1, y1, x2, color, y2 / 64);
      break;
    case 6:
      display.FloodFill(x1, y1, color, static_cast<std::int8_t>(in.Byte()));
      break;
  }
}

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor;
  fuzz::FuzzInput in(data, size);
  auto screen = std::make_unique<platform::Screen>();
  platform::Display display(*screen);
  display.SetGraphicsScreen();
  screen->graphics = fuzz::PaintedPixels();
  if (in.Byte() & 1) {
    try {
      display.SetClip(in.Real(), in.Real(), in.Real(), in.Real());
    } catch (const platform::Failure& failure) {
      fuzz::Require(failure.number() == platform::kIllegalCall);
    }
  }
  // Read back from the display, not taken from the input, so it is the clip in force even when
  // SetClip was skipped or failed.
  const platform::ClipRect clip = display.clip();
  const auto before = screen->graphics;
  // Bytes missing at the end read as zero, so a lone last byte still makes a full call.
  for (int steps = 0; steps < 16 && !in.empty(); ++steps) {
    try {
      fuzz::Draw(display, in);
    } catch (const platform::Failure& failure) {
      const int n = failure.number();
      fuzz::Require(n == platform::kIllegalCall || n == platform::kOverflow ||
                    n == platform::kOutOfMemory);
    }
    // Checked after failed calls too; an unchanged clip is what lets the single pixel comparison
    // at the end cover all the steps.
    fuzz::Require(display.clip().left == clip.left &&
                  display.clip().right == clip.right &&
                  display.clip().top == clip.top &&
                  display.clip().bottom == clip.bottom);
  }
  fuzz::Require(fuzz::SameOutside(screen->graphics, before, clip));
  return 0;
}
