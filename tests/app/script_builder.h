// Input scripts for whole-program tests, built event by event: the places on
// the screen they point at (driver x is twice the pixel column), clicks,
// colour picks, answers, typed names and the tools and commands they start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/session.h"

namespace kelmor::app::testing {

// A driver position (x 0..639, y 0..199).
struct Point {
  int x, y;
};

// Screen column `column` (a real: .5 is an odd driver x), row `row`.
constexpr Point At(double column, int row) {
  return {static_cast<int>(2 * column + 0.5), row};
}

// The middle of each toolbox cell.
inline constexpr Point kQuitCell{18, 10};
inline constexpr Point kCircleCell{56, 10};
inline constexpr Point kOvalCell{18, 28};
inline constexpr Point kLineCell{56, 28};
inline constexpr Point kBoxCell{18, 47};
inline constexpr Point kFillCell{56, 47};
inline constexpr Point kEraseCell{18, 66};
inline constexpr Point kSaveCell{56, 66};
inline constexpr Point kLoadCell{18, 85};
inline constexpr Point kUndoCell{56, 85};
inline constexpr Point kAirbrushCell{18, 104};
inline constexpr Point kEraserCell{56, 104};
// The yes box of the confirmation box, and a point right of it (no).
inline constexpr Point kYes{18, 122};
inline constexpr Point kNo{50, 122};
// The page arrows.
inline constexpr Point kUpperArrow{110, 150};
inline constexpr Point kLowerArrow{110, 170};
// Column 50, the canvas frame's left line (colour 15).
inline constexpr Point kFrame{100, 60};
// Off the canvas to the left, on no region: ends the airbrush and eraser.
inline constexpr Point kOffLeft{80, 130};

// The stand-in page 0 has colour c % 16 in screen column c: the swatch of
// `colour` (0..15) is in column 96 + colour, row 150.
constexpr Point Swatch(int color) { return At(96 + color, 150); }
// The colour that Dot and PickPen pick.
inline constexpr std::uint8_t kPenColor = 4;

// How far apart events are by default, and the end after the last.
struct Pace {
  double step_ms = 1;
  double end_ms = 10;
};
// Slower: a held button's tool (the airbrush) runs several passes.
inline constexpr Pace kSlowPace{5, 20};

class Script {
 public:
  // Starts with the key at the welcome text.
  explicit Script(Pace pace = {}) : pace_(pace) { Then("key a"); }

  // `event` `gap_ms` after the event before.
  Script& Then(std::string_view event, double gap_ms) {
    ticks_ += Hundredths(gap_ms);
    char time[32];
    std::snprintf(time, sizeof time, "%ld.%02ld ", ticks_ / 100, ticks_ % 100);
    text_ += time + std::string(event) + "\n";
    return *this;
  }
  Script& Then(std::string_view event) { return Then(event, pace_.step_ms); }
  // `event` at the same time as the event before.
  Script& With(std::string_view event) { return Then(event, 0); }
  // Nothing happens for `ms`.
  Script& Pause(double ms) {
    ticks_ += Hundredths(ms);
    return *this;
  }

  Script& Move(Point p) { return Then(MouseTo(p)); }
  Script& Move(Point p, double gap_ms) { return Then(MouseTo(p), gap_ms); }
  Script& Press(std::string_view button = "left") {
    return Then("press " + std::string(button));
  }
  Script& Release(std::string_view button = "left") {
    return Then("release " + std::string(button));
  }
  // Move, press and release, a step apart.
  Script& Click(Point p, std::string_view button = "left") {
    return Move(p).Press(button).Release(button);
  }
  Script& RightClick(Point p) { return Click(p, "right"); }
  // A left press held for 0.07 ms: long enough for one pass of the fill
  // tool's wait for its start point to see it (a pass makes at most seven
  // readings), released before the main loop's button reading after the
  // fill, so that no pencil stroke follows.
  Script& Tap(Point p) {
    Move(p).Press();
    return Then("release left", 0.07);
  }
  // Takes back the shape in hand and leaves the line or box tool downwards.
  Script& LeaveChain() {
    return Press("right").Release("right").Move(At(150, 150));
  }

  Script& PickColor(int color) { return Click(Swatch(color)); }
  Script& PickPen() { return PickColor(kPenColor); }
  // A pencil dot in the pen colour at screen pixel (x, y).
  Script& Dot(int x, int y) { return PickPen().Click(At(x, y)); }
  // A pencil stroke along `path`, one point every 0.1 ms: every point is
  // sampled several times.
  Script& Pencil(const std::vector<Point>& path) {
    Move(path.front()).Press();
    for (const Point& p : path) Move(p, 0.1);
    return Release();
  }

  // The fill tool from its cell: the border colour picked with the right
  // button at `border`, the fill started at `start`.
  Script& Fill(Point border, Point start) {
    return Click(kFillCell).PickBorderAndFill(border, start);
  }
  // The rest of the fill tool's first phase, and the second.
  Script& PickBorderAndFill(Point border, Point start) {
    return RightClick(border).Tap(start);
  }
  // The whole canvas filled with `colour` (the border picked from the frame).
  Script& FillCanvas(int color) {
    return PickColor(color).Fill(kFrame, At(150, 60));
  }

  // A command started from its cell and answered yes.
  Script& Confirmed(Point cell) { return Click(cell).Click(kYes); }
  // A name typed at a prompt and Enter; `name` may be empty.
  Script& Name(std::string_view name) {
    if (!name.empty()) Then("type " + std::string(name));
    return Then("key Enter");
  }
  // A save of the rectangle between the two points under `name`.
  Script& Save(Point first, Point second, std::string_view name) {
    return Confirmed(kSaveCell).Click(first).Click(second).Name(name);
  }
  Script& Load(std::string_view name) {
    return Confirmed(kLoadCell).Name(name);
  }
  // The key that dismisses a message.
  Script& Dismiss() { return Then("key Space"); }

  // The script, ending `gap_ms` (by default the pace's end) after the last
  // event.
  std::string End() const { return End(pace_.end_ms); }
  std::string End(double gap_ms) const {
    return Script(*this).Then("end", gap_ms).text_;
  }

 private:
  static std::string MouseTo(Point p) {
    return "mouse " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
  static long Hundredths(double ms) {
    return static_cast<long>(ms * 100 + 0.5);
  }

  Pace pace_;
  std::string text_;
  long ticks_ = 0;  // hundredths of a millisecond
};

// A script that picks the pen colour and starts the tool of `cell`.
inline Script StartedInPen(Point cell) {
  return Script().PickPen().Click(cell);
}

}  // namespace kelmor::app::testing
