// Input scripts for replay: one timed event a line, parsed into events.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelmor::shared {

// The script clock counts in ticks of 0.01 ms.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerMs = 100;

// Button bits as in the driver's button word.
inline constexpr int kLeftBit = 1;
inline constexpr int kRightBit = 2;
inline constexpr int kMiddleBit = 4;
inline constexpr int kAllButtons = kLeftBit | kRightBit | kMiddleBit;

struct Mouse {
  int x = 0;
  int y = 0;
  friend bool operator==(const Mouse&, const Mouse&) = default;
};
struct Press {
  int buttons = 0;
  friend bool operator==(const Press&, const Press&) = default;
};
struct Release {
  int buttons = 0;
  friend bool operator==(const Release&, const Release&) = default;
};
// `key` and `type`: key codes as the keyboard poll gives them, in order.
struct Keys {
  std::vector<std::string> codes;
  friend bool operator==(const Keys&, const Keys&) = default;
};
// What a keyboard poll answers from the keys waiting in `queue`: the first,
// taken from it, or empty when none waits.
std::string TakeKey(std::deque<std::string>& queue);
struct Snap {
  std::string file;
  friend bool operator==(const Snap&, const Snap&) = default;
};
struct TextDump {
  std::string file;
  friend bool operator==(const TextDump&, const TextDump&) = default;
};
struct End {
  friend bool operator==(const End&, const End&) = default;
};

using Action = std::variant<Mouse, Press, Release, Keys, Snap, TextDump, End>;

struct Event {
  Ticks time = 0;
  int line = 0;  // 1-based line of the script
  Action action;
  friend bool operator==(const Event&, const Event&) = default;
};

// What is wrong with a script; line 0 when the script could not be read.
struct ParseError {
  int line = 0;
  std::string message;
  friend bool operator==(const ParseError&, const ParseError&) = default;
};

using ParseResult = std::variant<std::vector<Event>, ParseError>;

// Turns a script's lines into events one line at a time, keeping the line
// numbers and the rule that times never decrease.
class LineParser {
 public:
  // The event on the next line (without its line end); nullopt for a blank
  // or comment line, and for a malformed one, which error() then describes.
  std::optional<Event> Parse(std::string_view line);
  const std::optional<ParseError>& error() const { return error_; }
  // The lines parsed so far.
  int lines() const { return number_; }

 private:
  int number_ = 0;
  Ticks previous_ = 0;
  std::optional<ParseError> error_;
};

// The events of a script in order, or the first line that is malformed.
ParseResult ParseScript(std::string_view text);

// ParseScript over the contents of a file.
ParseResult LoadScript(const std::filesystem::path& path);

// "NAME:LINE: MESSAGE" (or "NAME: MESSAGE" for line 0), for standard error.
std::string DescribeParseError(std::string_view script_name,
                               const ParseError& error);

// "12.5" for 1250 ticks: milliseconds with no trailing zeros.
std::string FormatTicks(Ticks ticks);

}  // namespace kelmor::shared
