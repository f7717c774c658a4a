// What whole-program tests read back from a finished session: the picture,
// the painted part of the canvas, the status lines, dumps and files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/layout.h"
#include "tests/app/session.h"

namespace kelmor::app::testing {

// Session options that run `prepare` (writing fixtures) before start-up.
inline SessionOptions Prepared(std::function<void()> prepare) {
  SessionOptions options;
  options.prepare = std::move(prepare);
  return options;
}

// True when one of the two status lines reads `text`.
inline bool StatusShows(const Session& session, std::string_view text) {
  return session.Row(24) == text || session.Row(25) == text;
}

// Row `row` (1-based) of a `text` dump in the session's directory, trailing
// spaces removed.
inline std::string DumpRow(const Session& session, const char* file, int row) {
  std::vector<std::uint8_t> text = session.File(file);
  std::string all(text.begin(), text.end());
  std::size_t at = 0;
  for (int i = 1; i < row; ++i) at = all.find('\n', at) + 1;
  std::string line = all.substr(at, all.find('\n', at) - at);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// The picture files (*.BSV) in the session's directory, by name.
inline std::vector<std::string> PictureFiles(const Session& session) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.dir())) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".BSV")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The screen above the status lines.
inline std::vector<std::uint8_t> Picture(const Session& s) {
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

// The smallest rectangle (bounds included) holding every canvas pixel drawn
// on (not colour 0), leaving out `skip`: the pencil's dot where a commit
// press was held. Empty: left > right.
struct Extent {
  int left = 1000, top = 1000, right = -1, bottom = -1;
  bool operator==(const Extent&) const = default;
};
using PixelAt = std::pair<int, int>;

inline Extent PaintedExtent(const Session& session,
                            std::optional<PixelAt> skip = {}) {
  Extent extent;
  const platform::ClipRect& canvas = platform::kCanvas;
  for (int y = canvas.top; y <= canvas.bottom; ++y) {
    for (int x = canvas.left; x <= canvas.right; ++x) {
      if (session.Pixel(x, y) == 0 || skip == PixelAt(x, y)) continue;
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

}  // namespace kelmor::app::testing
