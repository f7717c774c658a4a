// Keyboard services: the key poll, the wait for a key and the line input with
// echo on the text rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/host.h"

namespace kelmor::platform {

// The most characters a line typed at ReadLine may hold.
inline constexpr int kMaxLineLength = 68;

class Keyboard {
 public:
  Keyboard(Host& host, Display& display) : host_(host), display_(display) {}

  // Non-blocking: empty when no key waits, else the key (consumed).
  std::string ReadKey();
  // Polls until a key comes and returns it.
  std::string WaitKey();
  // Prints the prompt, reads a line with echo and returns its one item,
  // asking again ("Redo from start") while the line holds more than one.
  std::string ReadLine(std::string_view prompt);

 private:
  // Reads keys with echo until Enter and returns the typed line.
  std::string TypeLine();
  std::string PollUntilKey();

  Host& host_;
  Display& display_;
};

// The one item of a typed line, or nullopt when something other than blanks
// follows it (the line must be typed again).
std::optional<std::string> TakeLineItem(std::string_view line);

}  // namespace kelmor::platform
