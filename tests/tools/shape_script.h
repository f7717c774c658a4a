// Scripts that drive the shape tools through a whole program run, and what
// the tests read back from the canvas.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/layout.h"
#include "tests/app/session.h"

namespace kelmor::tools::testing {

using app::testing::Session;
using app::testing::SessionOptions;
using Steps = std::vector<std::string>;

// A toolbox cell, as the driver position of a point inside it.
struct Cell {
  int x, y;
};
inline constexpr Cell kCircleCell{56, 10};
inline constexpr Cell kOvalCell{18, 28};
inline constexpr Cell kLineCell{56, 28};
inline constexpr Cell kBoxCell{18, 47};

// The colour every script picks before it starts a tool: the swatch at
// screen column 100 of the stand-in page 0.
inline std::uint8_t ShapeColor() { return app::testing::PagePixel(0, 100); }

// The pointer to screen column `c` (a real: .5 is an odd driver x), row `y`.
inline std::string Move(double c, int y) {
  return "mouse " + std::to_string(std::lround(2 * c)) + " " +
         std::to_string(y);
}

inline Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Steps operator+(Steps a, const std::string& step) {
  a.push_back(step);
  return a;
}

// Moves there, then presses and releases the button, a step each.
inline Steps ClickAt(double c, int y, const std::string& button = "left") {
  return {Move(c, y), "press " + button, "release " + button};
}

// Clicks the tool's toolbox cell.
inline Steps Tool(Cell cell) {
  return {"mouse " + std::to_string(cell.x) + " " + std::to_string(cell.y),
          "press left", "release left"};
}

// Takes back the shape in hand and leaves the line or box tool downwards.
inline Steps LeaveChain() {
  return {"press right", "release right", Move(150, 150)};
}

// One event of a step: "+N VERB ..." happens N hundredths of a millisecond
// after the step's time.
inline std::string EventLine(int time, std::string event) {
  int hundredths = 0;
  if (!event.empty() && event[0] == '+') {
    std::size_t blank = event.find(' ');
    hundredths = std::stoi(event.substr(1, blank - 1));
    event = event.substr(blank + 1);
  }
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%d.%02d ", time + hundredths / 100,
                hundredths % 100);
  return stamp + event + "\n";
}

// A key at the welcome text and the colour picked, then each step 1 ms after
// the one before (a step may hold several events, separated by ';', that
// happen together) and the end 10 ms after the last.
inline std::string ShapeScript(const Steps& steps) {
  std::string script =
      "1 key a\n5 mouse 200 150\n6 press left\n7 release left\n";
  int time = 10;
  for (const std::string& step : steps) {
    std::size_t from = 0;
    for (;;) {
      std::size_t to = step.find(';', from);
      script += EventLine(time, step.substr(from, to - from));
      if (to == std::string::npos) break;
      from = to + 1;
    }
    ++time;
  }
  return script + std::to_string(time + 9) + " end\n";
}

// The smallest rectangle (bounds included) holding every canvas pixel drawn
// on (not colour 0), leaving out `skip`: the pencil's dot where a commit
// press was held. Empty: left > right.
struct Extent {
  int left = 1000, top = 1000, right = -1, bottom = -1;
  bool operator==(const Extent&) const = default;
};
using Pixel = std::pair<int, int>;

inline Extent PaintedExtent(const Session& session,
                            std::optional<Pixel> skip = {}) {
  Extent extent;
  const platform::ClipRect& canvas = platform::kCanvas;
  for (int y = canvas.top; y <= canvas.bottom; ++y) {
    for (int x = canvas.left; x <= canvas.right; ++x) {
      if (session.Pixel(x, y) == 0 || skip == Pixel(x, y)) continue;
      extent.left = std::min(extent.left, x);
      extent.right = std::max(extent.right, x);
      extent.top = std::min(extent.top, y);
      extent.bottom = std::max(extent.bottom, y);
    }
  }
  return extent;
}

inline std::ostream& operator<<(std::ostream& out, const Extent& e) {
  return out << "columns " << e.left << "-" << e.right << ", rows " << e.top
             << "-" << e.bottom;
}

// The canvas pixel (x, y) of a picture file holding the canvas block.
inline std::uint8_t CanvasByte(const std::vector<std::uint8_t>& file, int x,
                               int y) {
  return file[7 + 4 + (y - 1) * 268 + (x - 51)];
}

// UNDO.BSV holds the canvas as it is on the screen now.
inline void ExpectScratchIsTheCanvas(const Session& session) {
  std::vector<std::uint8_t> scratch = session.File("UNDO.BSV");
  ASSERT_EQ(scratch.size(), 58891u);
  for (int y = platform::kCanvas.top; y <= platform::kCanvas.bottom; ++y) {
    for (int x = platform::kCanvas.left; x <= platform::kCanvas.right; ++x) {
      ASSERT_EQ(CanvasByte(scratch, x, y), session.Pixel(x, y))
          << x << " " << y;
    }
  }
}

}  // namespace kelmor::tools::testing
