// Input scripts for the command tests: clicks on the toolbox cells, answers
// in the confirmation box, pencil dots and typed names, one event a
// millisecond; and what the status lines and files show afterwards.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/app/session.h"

namespace kelmor::commands::testing {

using app::testing::PagePixel;
using app::testing::Session;
using app::testing::SessionOptions;

// A driver position (x 0..639, y 0..199).
struct Point {
  int x;
  int y;
};

// The middle of each command's toolbox cell, and of the yes box.
inline constexpr Point kEraseCell{18, 66};
inline constexpr Point kSaveCell{56, 66};
inline constexpr Point kLoadCell{18, 85};
inline constexpr Point kUndoCell{56, 85};
inline constexpr Point kYes{18, 122};
// In the confirmation box, right of the yes box.
inline constexpr Point kNo{50, 122};
// The swatch picked by PickDotColor (screen column 100 of page 0).
inline constexpr Point kDotSwatch{200, 150};
inline const std::uint8_t kDotColor = PagePixel(0, 100);

// Driver position of screen pixel (x, y).
inline Point Pixel(int x, int y) { return {2 * x, y}; }

class Script {
 public:
  // Starts with the key at the welcome text.
  Script() { Then("key a"); }

  Script& Then(std::string_view event) {
    time_ += 1;
    text_ += std::to_string(time_) + " " + std::string(event) + "\n";
    return *this;
  }
  Script& Move(Point p) {
    return Then("mouse " + std::to_string(p.x) + " " + std::to_string(p.y));
  }
  Script& Press() { return Then("press left"); }
  Script& Release() { return Then("release left"); }
  Script& Click(Point p) { return Move(p).Press().Release(); }
  Script& RightClick(Point p) {
    return Move(p).Then("press right").Then("release right");
  }
  // A command started from its cell and answered yes.
  Script& Confirmed(Point cell) { return Click(cell).Click(kYes); }
  // A pencil dot in the dot colour at screen pixel (x, y).
  Script& Dot(int x, int y) { return Click(kDotSwatch).Click(Pixel(x, y)); }
  // A name typed at a prompt and Enter; `name` may be empty.
  Script& Name(std::string_view name) {
    if (!name.empty()) Then("type " + std::string(name));
    return Then("key Enter");
  }
  // A save of the rectangle between the two screen pixels under `name`.
  Script& Save(Point first, Point second, std::string_view name) {
    return Confirmed(kSaveCell)
        .Click(first)
        .Move(second)
        .Press()
        .Release()
        .Name(name);
  }
  Script& Load(std::string_view name) {
    return Confirmed(kLoadCell).Name(name);
  }
  // The key that dismisses a message.
  Script& Dismiss() { return Then("key Space"); }

  // The script, ending a little after the last event.
  std::string End() const {
    return text_ + std::to_string(time_ + 10) + " end\n";
  }

 private:
  int time_ = 0;
  std::string text_;
};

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

}  // namespace kelmor::commands::testing
