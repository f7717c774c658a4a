// Parsing input scripts: lines, times and verbs.
#include "hosts/shared/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "hosts/shared/script_keys.h"
#include "platform/quoting.h"
#include "platform/view/view_mapping.h"
#include "platform/whole_number.h"

namespace kelmor::shared {
namespace {

using platform::Quoted;

// Times beyond this many milliseconds (about 31 years) are refused.
constexpr int kMaxTimeDigits = 12;
// The pointer's range in driver units.
constexpr int kMaxX = platform::view::kDriverMaxX;
constexpr int kMaxY = platform::view::kDriverMaxY;

// Carries a refusal from any depth of the line parsing up to LineParser::Parse, which adds the
// line number and turns it into a ParseError.
struct LineError {
  std::string message;
};

// Being noreturn, it lets callers go on as if the check had passed, and lets ParseAction end
// without a return.
[[noreturn]] void Refuse(std::string message) {
  throw LineError{std::move(message)};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True for empty text too, which lets ".5" and "12." through as times; ParseTime refuses a lone
// "." itself.
bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Takes a line apart word by word.
class LineReader {
 public:
  // The reader and the words it hands out are views into `line`, whose characters must outlive
  // them.
  explicit LineReader(std::string_view line) : rest_(line) {}

  // The next run of non-blank characters; empty at the end of the line.
  std::string_view Word() {
    SkipBlanks();
    std::size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }

  // Everything after the one blank that ends the previous word, as written.
  std::string_view RestAfterSeparator() {
    // Word stops at the blank without taking it, so exactly one is removed: "type  a" with two
    // blanks leaves " a", and the second blank is typed.
    if (!rest_.empty()) rest_.remove_prefix(1);
    return std::exchange(rest_, {});
  }

  // The rest of the line without leading and trailing blanks.
  std::string_view RestTrimmed() {
    SkipBlanks();
    std::string_view rest = std::exchange(rest_, {});
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    return rest;
  }

  // Refuses anything left on the line after `what`.
  void ExpectEnd(std::string_view what) {
    std::string_view extra = Word();
    if (!extra.empty()) {
      Refuse("unexpected " + Quoted(extra) + " after " + std::string(what));
    }
  }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

// The digits are gathered as if there were no point, then padded to two fraction digits: "12.5"
// goes from 12 to 125 to 1250 ticks.
Ticks ParseTime(std::string_view word) {
  const std::size_t point = word.find('.');
  // Without a point, `point` is npos and substr takes the whole word.
  std::string_view whole = word.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? "" : word.substr(point + 1);
  if ((whole.empty() && fraction.empty()) || !AllDigits(whole) ||
      !AllDigits(fraction)) {
    Refuse("TIME " + Quoted(word) + " is not a number of milliseconds");
  }
  // Further fraction digits pass only when they are zeros: "1.500" gives 150 ticks, while "1.505"
  // is refused rather than rounded.
  if (fraction.size() > 2 &&
      fraction.find_first_not_of('0', 2) != std::string_view::npos) {
    Refuse("TIME " + Quoted(word) + " is finer than 0.01 ms");
  }
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  // Leading zeros are already gone, so only significant digits count. Twelve of them and two
  // fraction digits make at most 14 digits, which a 64-bit Ticks holds without overflow.
  if (whole.size() > kMaxTimeDigits) {
    Refuse("TIME " + Quoted(word) + " is too large");
  }
  Ticks ticks = 0;
  for (char c : whole) ticks = ticks * 10 + (c - '0');
  for (std::size_t i = 0; i < 2; ++i) {
    ticks = ticks * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  return ticks;
}

int ParseCoordinate(std::string_view word, int max, std::string_view name) {
  const std::optional<int> value = platform::ParseWholeNumber(word, 0, max);
  if (!value) {
    Refuse("mouse " + std::string(name) + " " + Quoted(word) + " is not 0.." +
           std::to_string(max));
  }
  return *value;
}

Action ParseMouse(LineReader& reader) {
  std::string_view x = reader.Word();
  std::string_view y = reader.Word();
  // A missing X leaves Y empty as well, so this one test covers both.
  if (y.empty()) Refuse("mouse needs X and Y");
  // Braced initialisers are evaluated left to right, so when both coordinates are bad the message
  // is about X.
  Mouse mouse{ParseCoordinate(x, kMaxX, "X"), ParseCoordinate(y, kMaxY, "Y")};
  reader.ExpectEnd("mouse X Y");
  return mouse;
}

int ParseButton(LineReader& reader, std::string_view verb, bool all_allowed) {
  const std::string choices =
      all_allowed ? "left, right, middle or all" : "left, right or middle";
  std::string_view name = reader.Word();
  if (name.empty()) Refuse(std::string(verb) + " needs " + choices);
  int bits = 0;
  if (name == "left") bits = kLeftBit;
  if (name == "right") bits = kRightBit;
  if (name == "middle") bits = kMiddleBit;
  // For `press`, "all" matches nothing here, leaves bits at 0 and is refused like an unknown name.
  if (name == "all" && all_allowed) bits = kAllButtons;
  if (bits == 0) {
    Refuse(std::string(verb) + " " + Quoted(name) + ": expected " + choices);
  }
  reader.ExpectEnd(std::string(verb) + " " + std::string(name));
  return bits;
}

Action ParseKey(LineReader& reader) {
  std::string_view name = reader.Word();
  if (name.empty()) Refuse("key needs a NAME");
  std::optional<std::string> code = KeyCodeForScriptName(name);
  if (!code) Refuse("unknown key " + Quoted(name));
  reader.ExpectEnd("key NAME");
  return Keys{{*code}};
}

Action ParseType(LineReader& reader) {
  // The text is taken untrimmed, so blanks at the end of the line are typed too.
  std::string_view text = reader.RestAfterSeparator();
  if (text.empty()) Refuse("type needs TEXT");
  Keys keys;
  // Each TakeUtf8 takes one character off the front of `text`, which ends the loop. A single
  // character without a key refuses the whole line, and the codes gathered so far are discarded.
  while (!text.empty()) {
    std::optional<char32_t> character = TakeUtf8(text);
    if (!character) Refuse("type TEXT is not valid UTF-8");
    std::optional<std::string> code = KeyCodeForCharacter(*character);
    if (!code) {
      Refuse("type TEXT: " + DescribeCharacter(*character) + " has no key");
    }
    keys.codes.push_back(*code);
  }
  return keys;
}

std::string ParseFile(LineReader& reader, std::string_view usage) {
  // The rest of the line is the name, so it may hold blanks inside, and no ExpectEnd is needed.
  std::string_view file = reader.RestTrimmed();
  if (file.empty()) Refuse(std::string(usage) + " needs a FILE");
  return std::string(file);
}

Action ParseAction(std::string_view verb, LineReader& reader) {
  if (verb == "mouse") return ParseMouse(reader);
  if (verb == "press") return Press{ParseButton(reader, verb, false)};
  if (verb == "release") return Release{ParseButton(reader, verb, true)};
  if (verb == "key") return ParseKey(reader);
  if (verb == "type") return ParseType(reader);
  if (verb == "snap") return Snap{ParseFile(reader, verb)};
  if (verb == "text") return TextDump{ParseFile(reader, verb)};
  if (verb == "end") {
    reader.ExpectEnd("end");
    return End{};
  }
  if (verb.empty()) Refuse("missing VERB after TIME");
  Refuse("unknown verb " + Quoted(verb));
}

// A '#' starts a comment only as the first non-blank character: "5 snap #1" is an event whose file
// is "#1".
bool Ignored(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// One event line; `previous` is the time of the event before it.
Event ParseLine(std::string_view line, int number, Ticks previous) {
  LineReader reader(line);
  const Ticks time = ParseTime(reader.Word());
  // Equal times pass, so several events can share one moment and keep their order in the script.
  if (time < previous) {
    Refuse("TIME " + FormatTicks(time) + " is before the previous event's " +
           FormatTicks(previous));
  }
  std::string_view verb = reader.Word();
  return Event{time, number, ParseAction(verb, reader)};
}

}  // namespace

std::optional<Event> LineParser::Parse(std::string_view line) {
  // Counted before any return, so blank and comment lines are included and messages give the
  // script's own line numbers.
  ++number_;
  // ParseScript cuts at '\n' alone, so a CR LF line still ends in '\r', which would otherwise
  // become part of a file name or of typed text.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The first error is final: later lines are counted but not parsed, and error() keeps describing
  // the first one.
  if (error_ || Ignored(line)) return std::nullopt;
  try {
    Event event = ParseLine(line, number_, previous_);
    // Reached only when the whole line parsed, so a refused line does not move the time that the
    // next is measured against.
    previous_ = event.time;
    return event;
  } catch (const LineError& error) {
    error_ = ParseError{number_, error.message};
    return std::nullopt;
  }
}

ParseResult ParseScript(std::string_view text) {
  // Left in place, the mark would be read as part of the first word and its TIME refused.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 mark
  std::vector<Event> events;
  LineParser parser;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' must take all that is left: npos + 1 wraps to 0, which would remove
    // nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (std::optional<Event> event = parser.Parse(line)) {
      events.push_back(std::move(*event));
    } else if (parser.error()) {
      return *parser.error();
    }
  }
  return events;
}

ParseResult LoadScript(const std::filesystem::path& path) {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return ParseError{0, std::string("cannot open: ") + std::strerror(errno)};
  }
  std::string text;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text.append(buffer, count);
  }
  // fread returns 0 both at the end and on a failure; this tells them apart, so a partly read
  // script is not parsed as if it were whole.
  if (std::ferror(file.get())) {
    return ParseError{0, std::string("cannot read: ") + std::strerror(errno)};
  }
  return ParseScript(text);
}

std::string DescribeParseError(std::string_view script_name,
                               const ParseError& error) {
  std::string where = platform::ShownName(script_name);
  if (error.line > 0) where += ":" + std::to_string(error.line);
  return where + ": " + error.message;
}

// 1205 ticks are 12 ms and 5 over, below 10, hence "12.05"; 1250 leaves 50, a multiple of 10,
// hence "12.5".
std::string FormatTicks(Ticks ticks) {
  std::string text = std::to_string(ticks / kTicksPerMs);
  const int fraction = static_cast<int>(ticks % kTicksPerMs);
  if (fraction == 0) return text;
  text += fraction % 10 == 0
              ? "." + std::to_string(fraction / 10)
              : (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
  return text;
}

std::string TakeKey(std::deque<std::string>& queue) {
  if (queue.empty()) return {};
  std::string key = std::move(queue.front());
  queue.pop_front();
  return key;
}

}  // namespace kelmor::shared
