// Keyboard services: the key poll, the key wait and line input with echo.
#include "platform/keyboard.h"

#include <algorithm>

namespace kelmor::platform {
namespace {

// Turns the host's key polls into single keys and edited lines. ReadLine prints the prompt,
// TypeLine gathers characters with echo on the display, and TakeLineItem then yields the line's
// one item or sends ReadLine round again. WaitKey and ReadLine announce their wait to the host
// through a KeyWaitScope.
constexpr char kEnter = '\r';
constexpr char kBackspace = '\b';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// What a typed character shows on the text rows; 0 when it is not taken into
// the line (control keys other than tab and line feed).
unsigned char EchoOf(char typed) {
  auto code = static_cast<unsigned char>(typed);
  if (typed == '\t' || typed == '\n') return ' ';
  if (code < 0x20 || code == 0x7F) return 0;
  return code;
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

// Tells the host what the program waits for while it is alive.
class KeyWaitScope {
 public:
  KeyWaitScope(Host& host, KeyWait wait) : host_(host) {
    host_.KeysWanted(wait);
  }
  KeyWaitScope(const KeyWaitScope&) = delete;
  KeyWaitScope& operator=(const KeyWaitScope&) = delete;
  // Runs on a normal return and also when a QuitRequested thrown by a poll unwinds the caller, so
  // the wait is withdrawn on both paths.
  ~KeyWaitScope() { host_.KeysWanted(KeyWait::kNone); }

 private:
  Host& host_;
};

}  // namespace

std::string Keyboard::ReadKey() { return host_.PollKey(); }

std::string Keyboard::WaitKey() {
  KeyWaitScope scope(host_, KeyWait::kKey);
  return PollUntilKey();
}

// Does not call Wait between polls, so any pause while no key waits has to come from the host's
// PollKey.
std::string Keyboard::PollUntilKey() {
  for (;;) {
    std::string key = ReadKey();
    if (!key.empty()) return key;
  }
}

std::string Keyboard::ReadLine(std::string_view prompt) {
  KeyWaitScope scope(host_, KeyWait::kLine);
  for (;;) {
    display_.PrintText(prompt, false);
    host_.Present();
    std::string line = TypeLine();
    display_.EndLine();
    if (std::optional<std::string> item = TakeLineItem(line)) return *item;
    display_.EndLine();
    display_.PrintText("Redo from start", true);
  }
}

std::string Keyboard::TypeLine() {
  std::string line;
  for (;;) {
    std::string key = PollUntilKey();
    if (key.size() != 1) continue;  // extended keys
    char typed = key[0];
    if (typed == kEnter) return line;
    if (typed == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      display_.EraseBack();
    } else {
      unsigned char echo = EchoOf(typed);
      // At 68 characters further ones are dropped without echo; Enter and Backspace are handled
      // above and still work.
      if (echo == 0 || static_cast<int>(line.size()) >= kMaxLineLength) {
        continue;
      }
      // The line keeps the typed character, not its echo: a tab shows as one space but stays a
      // tab. One stored character per echoed one is what lets Backspace pair pop_back with
      // EraseBack.
      line += typed;
      display_.PrintText(std::string(1, static_cast<char>(echo)), false);
    }
    host_.Present();
  }
}

std::optional<std::string> TakeLineItem(std::string_view line) {
  std::size_t at = SkipBlanks(line, 0);
  std::string item;
  if (at < line.size() && line[at] == '"') {
    std::size_t close = line.find('"', at + 1);
    // Without a closing quote the item runs to the end of the line. Inside quotes a comma is plain
    // text: "a, b" in quotes is one item.
    std::size_t end = close == std::string_view::npos ? line.size() : close;
    item = line.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? end : close + 1;
  } else {
    std::size_t end = std::min(line.find(',', at), line.size());
    item = line.substr(at, end - at);
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // Stays on the comma, if there is one, so the check below refuses the line: 12,5 gives item 12
    // with at = 2, and the comma is not blank. An empty line passes and gives an empty item.
    at = end;
  }
  if (SkipBlanks(line, at) < line.size()) return std::nullopt;
  return item;
}

}  // namespace kelmor::platform
