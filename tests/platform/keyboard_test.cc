// Key poll, key wait and line input with echo on the status lines.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/platform/screen_text.h"

namespace kelmor::platform {
namespace {

using namespace std::string_literals;

// Feeds queued keys, one poll at a time with an empty poll between keys, and
// records the status lines at every Present.
class KeyFeed : public Host {
 public:
  explicit KeyFeed(const Screen& screen) : screen_(screen) {}
  // Each character becomes a key of its own, so an extended key, which is two characters long, has
  // to go through Press.
  void Type(const std::string& text) {
    for (char c : text) keys_.push_back(std::string(1, c));
  }
  void Press(const std::string& key) { keys_.push_back(key); }

  void Attach(const FrameSource&) override {}
  PointerState ReadPointer() override { return {}; }
  std::string PollKey() override {
    // Throwing ends a read that waits for more keys than the test queued; returning an empty
    // string would leave it polling forever.
    if (keys_.empty()) throw QuitRequested{};  // the test ran out of keys
    // The flag flips on each poll and starts false, so the first poll is empty and the second
    // delivers the first key. Code under test has to cope with polls that find nothing.
    if ((empty_poll_ = !empty_poll_)) return "";
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // The clock stands still and Wait returns at once, so the tests take no real time.
  double Now() override { return 0; }
  void Wait(double) override {}
  void Present() override {
    // Rows 24 and 25 are joined with a bar, so one string shows where the text breaks between
    // them.
    shown_.push_back(RowText(screen_, 24) + "|" + RowText(screen_, 25));
  }

  void KeysWanted(KeyWait wait) override { wanted_.push_back(wait); }

  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<KeyWait>& wanted() const { return wanted_; }

 private:
  const Screen& screen_;
  std::deque<std::string> keys_;
  bool empty_poll_ = false;
  std::vector<std::string> shown_;
  std::vector<KeyWait> wanted_;
};

class LineInput : public testing::Test {
 protected:
  void SetUp() override {
    display.SetGraphicsScreen();
    // Text is confined to the two status lines, so a line feed on row 25 scrolls only these rows.
    display.SetTextRows(24, 25);
  }

  // The order of these members matters: the display and the host are built from the screen, and
  // the keyboard from both, so each must be constructed after what it refers to.
  Screen screen;
  Display display{screen};
  KeyFeed host{screen};
  Keyboard keyboard{host, display};
};

TEST_F(LineInput, ReadKeyIsEmptyWhenNoKeyWaits) {
  host.Type("a");
  // ReadKey polls once and does not wait, so it first meets the feed's empty poll and gets the key
  // only on the second call.
  EXPECT_EQ(keyboard.ReadKey(), "");
  EXPECT_EQ(keyboard.ReadKey(), "a");
}

TEST_F(LineInput, WaitKeyReturnsExtendedKeysWhole) {
  // The s suffix keeps the leading zero byte; as a plain C string the literal would end there and
  // the key would be empty.
  host.Press("\0;"s);
  host.Type("x");
  EXPECT_EQ(keyboard.WaitKey(), "\0;"s);
  EXPECT_EQ(keyboard.WaitKey(), "x");
}

// A host without a keyboard offers a key button or a text field from this.
TEST_F(LineInput, TheHostIsToldWhatTheProgramWaitsFor) {
  using enum KeyWait;
  host.Type("x");
  keyboard.WaitKey();
  EXPECT_EQ(host.wanted(), (std::vector<KeyWait>{kKey, kNone}));
  host.Type("ab\r");
  keyboard.ReadLine("Save:Name? ");
  EXPECT_EQ(host.wanted(), (std::vector<KeyWait>{kKey, kNone, kLine, kNone}));
  // No keys are left, so the read is abandoned by an exception. The host must still be told kNone
  // afterwards, which makes six reports: two for each of the three reads.
  EXPECT_THROW(keyboard.ReadLine("Load:Name? "), QuitRequested);
  EXPECT_EQ(host.wanted().back(), kNone);
  EXPECT_EQ(host.wanted().size(), 6u);
}

TEST_F(LineInput, PromptAndEchoEndTheLine) {
  host.Type("pic\r");
  EXPECT_EQ(keyboard.ReadLine("Save:Name? "), "pic");
  EXPECT_EQ(RowText(screen, 24), "Save:Name? pic");
  EXPECT_EQ(display.cursor_row(), 25);
  EXPECT_EQ(display.cursor_column(), 1);
  EXPECT_FALSE(display.line_open());
}

TEST_F(LineInput, EveryEchoIsPresentedAtOnce) {
  // Four pictures are expected: the prompt, then one after each of a, b and backspace. Enter adds
  // none.
  host.Type("ab\b\r");
  EXPECT_EQ(keyboard.ReadLine("Load:Name? "), "a");
  EXPECT_EQ(host.shown(),
            (std::vector<std::string>{"Load:Name?|", "Load:Name? a|",
                                      "Load:Name? ab|", "Load:Name? a|"}));
}

TEST_F(LineInput, BackspaceRemovesTheLastCharacterOnly) {
  // The first two backspaces meet an empty line and must not eat into the prompt. Then ab is typed
  // and erased, d is erased from cd, and x follows, leaving cx.
  host.Type("\b\bab\b\bcd\bx\r");
  EXPECT_EQ(keyboard.ReadLine("Save:Name? "), "cx");
  EXPECT_EQ(RowText(screen, 24), "Save:Name? cx");
}

TEST_F(LineInput, ExtendedAndControlKeysAreIgnored) {
  host.Press("\0H"s);
  host.Type("a");
  host.Press("\0K"s);
  // The literal is split because a hex escape takes every hex digit after it, so the b would
  // otherwise become part of the escape.
  host.Type(
      "\x1b"
      "b\r");
  EXPECT_EQ(keyboard.ReadLine("? "), "ab");
  EXPECT_EQ(RowText(screen, 24), "? ab");
}

TEST_F(LineInput, AtMostSixtyEightCharactersAreTaken) {
  // The last two of the 70 x are dropped at the limit of 68. Backspace makes room for one
  // character, which y takes, and z is dropped again.
  host.Type(std::string(70, 'x') + "\b" + "yz\r");
  std::string line = keyboard.ReadLine("Save:Name? ");
  EXPECT_EQ(line, std::string(67, 'x') + "y");
  // The prompt and the whole line fit on the two status lines.
  EXPECT_EQ(host.shown().back(), "Save:Name? " + std::string(29, 'x') + "|" +
                                     std::string(38, 'x') + "y");
}

TEST_F(LineInput, BackspaceWalksBackOverTheRowBreak) {
  // The prompt takes 11 of the 40 columns, so 29 characters fit on row 24 and the thirtieth wraps
  // to row 25. Entry 0 of shown is the prompt, so entry n is the screen after key n.
  host.Type(std::string(30, 'w') + "\b\b" + "v\r");
  EXPECT_EQ(keyboard.ReadLine("Save:Name? "), std::string(28, 'w') + "v");
  EXPECT_EQ(host.shown()[30], "Save:Name? " + std::string(29, 'w') + "|w");
  EXPECT_EQ(host.shown()[32], "Save:Name? " + std::string(28, 'w') + "|");
  EXPECT_EQ(host.shown()[33], "Save:Name? " + std::string(28, 'w') + "v|");
}

TEST_F(LineInput, MoreThanOneItemAsksAgain) {
  // The comma makes two items, so the line is refused. Entries 0 to 3 are the prompt and its three
  // echoes, and entry 4 is the repeated prompt.
  host.Type("a,b\rc\r");
  EXPECT_EQ(keyboard.ReadLine("Save:Name? "), "c");
  // When the prompt is shown again: an empty line, then the message.
  EXPECT_EQ(host.shown()[4], "Redo from start|Save:Name?");
  EXPECT_EQ(RowText(screen, 24), "Save:Name? c");
  EXPECT_EQ(RowText(screen, 25), "");
}

TEST_F(LineInput, RedoLeavesAnEmptyLineBeforeTheMessage) {
  // With only two text rows the refused line would scroll away, so this test opens the whole
  // screen to see everything the retry prints.
  display.SetTextRows(1, 25);
  host.Type("\"a\"b\rok\r");
  EXPECT_EQ(keyboard.ReadLine("Load:Name? "), "ok");
  EXPECT_EQ(RowText(screen, 1), "Load:Name? \"a\"b");
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(RowText(screen, 3), "Redo from start");
  EXPECT_EQ(RowText(screen, 4), "Load:Name? ok");
}

TEST_F(LineInput, AnEmptyLineGivesAnEmptyItem) {
  host.Type("\r");
  EXPECT_EQ(keyboard.ReadLine("Save:Name? "), "");
}

struct ItemCase {
  const char* line;
  const char* item;  // nullptr: the line must be typed again
};

TEST(TakeLineItem, ItemRules) {
  // Leading spaces, tabs and newlines are dropped, but only spaces at the end, so a trailing tab
  // stays. A quote counts only at the start: it protects commas and spaces, may be left open, and
  // allows nothing but blanks after its closing mark.
  for (ItemCase c : {
           ItemCase{"", ""},       {"   ", ""},
           {"pic", "pic"},         {"  pic  ", "pic"},
           {"\t\npic", "pic"},     {"pic\t", "pic\t"},
           {"pic \t ", "pic \t"},  {"my pic", "my pic"},
           {"ab\"c", "ab\"c"},     {"\"a,b\"", "a,b"},
           {"\"  x  \"", "  x  "}, {"  \"x\" \t", "x"},
           {"\"open", "open"},     {"\"open  ", "open  "},
           {"\"\"", ""},           {"a,b", nullptr},
           {"pic,", nullptr},      {",", nullptr},
           {"\"ab\"c", nullptr},   {"\"ab\" ,", nullptr},
       }) {
    std::optional<std::string> item = TakeLineItem(c.line);
    // A null pointer means the line is refused, while an empty string is a valid empty item, so
    // the two need separate checks.
    if (c.item == nullptr) {
      EXPECT_FALSE(item.has_value()) << '[' << c.line << ']';
    } else {
      EXPECT_EQ(item, std::optional<std::string>(c.item))
          << '[' << c.line << ']';
    }
  }
}

}  // namespace
}  // namespace kelmor::platform
