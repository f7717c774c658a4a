// Input scripts for the tool tests, built event by event, and the places on
// the screen they point at (driver x is twice the pixel column).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/session.h"

namespace kelmor::tools::testing {

struct DriverPoint {
  int x, y;
};

// Screen pixel (column, row) in driver units.
constexpr DriverPoint AtPixel(int column, int row) { return {2 * column, row}; }

inline constexpr DriverPoint kFillCell{56, 47};
inline constexpr DriverPoint kAirbrushCell{18, 104};
inline constexpr DriverPoint kEraserCell{56, 104};
inline constexpr DriverPoint kUpperArrow{110, 150};
inline constexpr DriverPoint kLowerArrow{110, 170};
// Column 50, the canvas frame's left line (colour 15).
inline constexpr DriverPoint kFrame{100, 60};
// Off the canvas to the left, on no region: ends the airbrush and eraser.
inline constexpr DriverPoint kOffLeft{80, 130};

// The stand-in page 0 has colour c % 16 in screen column c: the swatch in
// column 96 + colour, row 150.
constexpr DriverPoint Swatch(int colour) { return AtPixel(96 + colour, 150); }

class Script {
 public:
  // Starts with the key at the welcome text.
  Script() { Add("key a"); }

  // `event` `gap_ms` after the event before.
  Script& Add(std::string_view event, double gap_ms = 5) {
    ticks_ += static_cast<long>(gap_ms * 100 + 0.5);
    char time[32];
    std::snprintf(time, sizeof time, "%ld.%02ld ", ticks_ / 100, ticks_ % 100);
    text_ += time + std::string(event) + "\n";
    return *this;
  }
  Script& Move(DriverPoint p, double gap_ms = 5) {
    return Add("mouse " + std::to_string(p.x) + " " + std::to_string(p.y),
               gap_ms);
  }
  // Move, press and release, 5 ms apart.
  Script& Click(DriverPoint p, std::string_view button = "left") {
    Move(p);
    Add("press " + std::string(button));
    return Add("release " + std::string(button));
  }
  // A left press held for 0.07 ms: long enough for one pass of the fill
  // tool's wait for its start point to see it (a pass makes at most seven
  // readings), released before the main loop's button reading after the
  // fill, so that no pencil stroke follows.
  Script& Tap(DriverPoint p) {
    Move(p);
    Add("press left");
    return Add("release left", 0.07);
  }
  Script& PickColor(int colour) { return Click(Swatch(colour)); }
  // A pencil stroke along `path` (each point a pixel), one point every
  // 0.1 ms: every point is sampled several times.
  Script& Pencil(const std::vector<DriverPoint>& path) {
    Move(path.front());
    Add("press left");
    for (const DriverPoint& p : path) Move(p, 0.1);
    return Add("release left");
  }
  // The fill tool from its cell: the border colour picked with the right
  // button at `border`, the fill started at `start`.
  Script& Fill(DriverPoint border, DriverPoint start) {
    Click(kFillCell);
    return PickBorderAndFill(border, start);
  }
  // The rest of the fill tool's first phase, and the second.
  Script& PickBorderAndFill(DriverPoint border, DriverPoint start) {
    Click(border, "right");
    return Tap(start);
  }
  // Nothing happens for `ms`.
  Script& Pause(double ms) {
    ticks_ += static_cast<long>(ms * 100 + 0.5);
    return *this;
  }
  // The whole canvas filled with `colour` (the border picked from the frame).
  Script& FillCanvas(int colour) {
    PickColor(colour);
    return Fill(kFrame, AtPixel(150, 60));
  }

  // The script up to here, ending `gap_ms` after its last event.
  std::string End(double gap_ms = 20) {
    Add("end", gap_ms);
    return text_;
  }

 private:
  std::string text_;
  long ticks_ = 100;  // hundredths of a millisecond
};

// The screen above the status lines.
inline std::vector<std::uint8_t> Picture(const app::testing::Session& s) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 320; ++x) pixels.push_back(s.Pixel(x, y));
  }
  return pixels;
}

// Equal pictures, or the first pixel that differs and how many do.
inline ::testing::AssertionResult SamePicture(
    const std::vector<std::uint8_t>& got,
    const std::vector<std::uint8_t>& want) {
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  std::size_t first = got.size(), count = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << count << " pixels differ, the first at (" << first % 320 << ", "
         << first / 320 << "): " << int{got[first]} << " instead of "
         << int{want[first]};
}

}  // namespace kelmor::tools::testing
