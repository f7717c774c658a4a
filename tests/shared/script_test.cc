// Parsing input scripts: events, times, key characters and refusals.
#include "hosts/shared/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kelmor::shared {
namespace {

// Checks ParseScript, which turns script text into events or into one ParseError with a line and a
// reason. An event holds its time in ticks of 0.01 ms, its line counted from 1 and an action.
// Parsed and OnlyAction unwrap good scripts for the tests and record a failure for others, so that
// a script refused by mistake is reported with its message. The last tests cover describing an
// error, writing ticks as milliseconds and loading a file.
std::vector<shared::Event> Parsed(std::string_view text) {
  shared::ParseResult result = shared::ParseScript(text);
  if (auto* error = std::get_if<shared::ParseError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<std::vector<shared::Event>>(result);
}

// Without exactly one event the failure is recorded and End merely fills the return value, so an
// empty list is never indexed.
shared::Action OnlyAction(std::string_view text) {
  std::vector<shared::Event> events = Parsed(text);
  if (events.size() != 1) {
    ADD_FAILURE() << "expected one event from " << text;
    return shared::End{};
  }
  return events[0].action;
}

TEST(ScriptParseTest, EveryVerbBecomesItsEvent) {
  const std::vector<shared::Event> events = Parsed(
      "# a comment\n"
      "\n"
      "0 mouse 639 0199\n"
      "  \t\n"
      "1.5 press left\n"
      "1.5 press right\n"
      "2 press middle\n"
      "3 release all\n"
      "   # indented comment\n"
      "4 release middle\n"
      "5 key Enter\n"
      "6 type ab\n"
      "7 snap out/s1.png\n"
      "8 text dump.txt\n"
      "9 end\n");
  const std::vector<shared::Event> expected = {
      {0, 3, shared::Mouse{639, 199}},
      {150, 5, shared::Press{shared::kLeftBit}},
      {150, 6, shared::Press{shared::kRightBit}},
      {200, 7, shared::Press{shared::kMiddleBit}},
      {300, 8, shared::Release{shared::kAllButtons}},
      {400, 10, shared::Release{shared::kMiddleBit}},
      {500, 11, shared::Keys{{"\r"}}},
      {600, 12, shared::Keys{{"a", "b"}}},
      {700, 13, Snap{"out/s1.png"}},
      {800, 14, TextDump{"dump.txt"}},
      {900, 15, End{}},
  };
  EXPECT_EQ(events, expected);
}

TEST(ScriptParseTest, TimesAreExactInHundredthsOfAMillisecond) {
  // Zeros past the second decimal are accepted, so 7.250 is 725 ticks, and digits may be missing
  // on one side of the point. The largest time here needs more than 32 bits.
  const struct {
    const char* time;
    shared::Ticks ticks;
  } cases[] = {
      {"0", 0},         {"12", 1200},      {"12.5", 1250},
      {"0.01", 1},      {"7.250", 725},    {".5", 50},
      {"5.", 500},      {"000100", 10000}, {"999999999999.99", 99999999999999},
      {"3.10000", 310},
  };
  for (const auto& c : cases) {
    std::vector<shared::Event> events = Parsed(std::string(c.time) + " end");
    ASSERT_EQ(events.size(), 1u) << c.time;
    EXPECT_EQ(events[0].time, c.ticks) << c.time;
  }
}

TEST(ScriptParseTest, EqualTimesAndEventsAfterEndAreKept) {
  // A time may repeat but not go back, and events of equal time keep the script's order. end does
  // not stop the parser: the key after it is still an event.
  const std::vector<shared::Event> events =
      Parsed("10 key a\n10 key b\n10 end\n20 key c\n");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].action, shared::Action(shared::Keys{{"b"}}));
  EXPECT_EQ(events[3].time, 2000);
}

TEST(ScriptParseTest, CrLfLineEndsAndAMissingLastNewlineAreAccepted) {
  // The carriage return belongs to the line end. Left in, it would count as text after hi and as
  // part of the name a.png.
  const std::vector<shared::Event> events =
      Parsed("1 type hi\r\n2 snap a.png\r\n3 end");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].action, shared::Action(shared::Keys{{"h", "i"}}));
  EXPECT_EQ(events[1].action, shared::Action(shared::Snap{"a.png"}));
  EXPECT_EQ(events[2].line, 3);
}

TEST(ScriptParseTest, TypeKeepsTheRestOfTheLineExactly) {
  // One blank or tab ends the verb and everything after it is text: of the two spaces before lead,
  // the second is typed. Each character becomes one single-byte code, so the two bytes of é give
  // \x82.
  const struct {
    const char* line;
    std::vector<std::string> codes;
  } cases[] = {
      {"1 type a b", {"a", " ", "b"}},
      {"1 type  lead", {" ", "l", "e", "a", "d"}},
      {"1 type end  ", {"e", "n", "d", " ", " "}},
      {"1 type # not a comment",
       {"#", " ", "n", "o", "t", " ", "a", " ", "c", "o", "m", "m", "e", "n",
        "t"}},
      {"1 type\tx\ty", {"x", "\t", "y"}},
      {"1 type \xC3\xA9t\xC3\xA9", {"\x82", "t", "\x82"}},            // été
      {"1 type \xC3\x87\xC3\xB1\xC2\xBD", {"\x80", "\xA4", "\xAB"}},  // Çñ½
      {"1 type \xE2\x96\x88\xCF\x80", {"\xDB", "\xE3"}},              // █π
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnlyAction(c.line), shared::Action(shared::Keys{c.codes}))
        << c.line;
  }
}

TEST(ScriptParseTest, KeyNamesGiveTheirCodes) {
  // A printable character is its own name, even #, which starts a comment elsewhere. The no-break
  // space has a code of its own, apart from Space.
  const struct {
    const char* name;
    std::string code;
  } cases[] = {
      {"Enter", "\r"},
      {"Escape", "\x1b"},
      {"Backspace", "\b"},
      {"Space", " "},
      {"Left", std::string("\0K", 2)},
      {"F12", std::string("\0\x86", 2)},
      {"a", "a"},
      {"#", "#"},
      {"~", "~"},
      {"\xC3\xA9", "\x82"},      // é
      {"\xC3\x9F", "\xE1"},      // ß
      {"\xC2\xA0", "\xFF"},      // no-break space
      {"\xE2\x96\x91", "\xB0"},  // ░
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnlyAction(std::string("5 key ") + c.name),
              shared::Action(shared::Keys{{c.code}}))
        << c.name;
  }
}

TEST(ScriptParseTest, MalformedLinesAreRefusedWithLineAndReason) {
  // Messages are compared word for word. Numbers are plain digits, for times with at most one
  // point, so signs, exponents and hex are refused. 1.005 ms would be 100.5 ticks and is refused
  // rather than rounded. Verbs and key names depend on case, and all is valid for release but not
  // for press.
  const struct {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"mouse 1 2", 1, "TIME 'mouse' is not a number of milliseconds"},
      {"# c\n-5 end", 2, "TIME '-5' is not a number of milliseconds"},
      {"1e3 end", 1, "TIME '1e3' is not a number of milliseconds"},
      {". end", 1, "TIME '.' is not a number of milliseconds"},
      {"1.2.3 end", 1, "TIME '1.2.3' is not a number of milliseconds"},
      {"0x10 end", 1, "TIME '0x10' is not a number of milliseconds"},
      {"1.005 end", 1, "TIME '1.005' is finer than 0.01 ms"},
      {"1000000000000 end", 1, "TIME '1000000000000' is too large"},
      {"10 key a\n\n9.99 key b", 3,
       "TIME 9.99 is before the previous event's 10"},
      {"10", 1, "missing VERB after TIME"},
      {"10   ", 1, "missing VERB after TIME"},
      {"10 jump", 1, "unknown verb 'jump'"},
      {"10 Mouse 1 2", 1, "unknown verb 'Mouse'"},
      {"10 mouse 1", 1, "mouse needs X and Y"},
      {"10 mouse 640 0", 1, "mouse X '640' is not 0..639"},
      {"10 mouse 0 200", 1, "mouse Y '200' is not 0..199"},
      {"10 mouse -1 0", 1, "mouse X '-1' is not 0..639"},
      {"10 mouse 1.5 0", 1, "mouse X '1.5' is not 0..639"},
      {"10 mouse 1 +5", 1, "mouse Y '+5' is not 0..199"},
      {"10 mouse 1 2 3", 1, "unexpected '3' after mouse X Y"},
      {"10 press", 1, "press needs left, right or middle"},
      {"10 press all", 1, "press 'all': expected left, right or middle"},
      {"10 release up", 1, "release 'up': expected left, right, middle or all"},
      {"10 press left right", 1, "unexpected 'right' after press left"},
      {"10 key", 1, "key needs a NAME"},
      {"10 key enter", 1, "unknown key 'enter'"},
      {"10 key ab", 1, "unknown key 'ab'"},
      {"10 key F13", 1, "unknown key 'F13'"},
      {"10 key \xE2\x99\xAA", 1, "unknown key '\xE2\x99\xAA'"},  // ♪ = 13
      {"10 key \xE2\x82\xAC", 1, "unknown key '\xE2\x82\xAC'"},  // €
      {"10 key a b", 1, "unexpected 'b' after key NAME"},
      {"10 type", 1, "type needs TEXT"},
      {"10 type ", 1, "type needs TEXT"},
      {"10 type a\x01", 1, "type TEXT: U+0001 has no key"},
      {"10 type \xE2\x97\x98", 1, "type TEXT: '\xE2\x97\x98' has no key"},
      {"10 type \xC3", 1, "type TEXT is not valid UTF-8"},
      {"10 type \xC0\xA9", 1, "type TEXT is not valid UTF-8"},
      {"10 type \xED\xA0\x80", 1, "type TEXT is not valid UTF-8"},
      {"10 snap", 1, "snap needs a FILE"},
      {"10 text  \t", 1, "text needs a FILE"},
      {"10 end now", 1, "unexpected 'now' after end"},
  };
  for (const auto& c : cases) {
    shared::ParseResult result = ParseScript(c.script);
    ASSERT_TRUE(std::holds_alternative<shared::ParseError>(result)) << c.script;
    EXPECT_EQ(std::get<shared::ParseError>(result),
              (shared::ParseError{c.line, c.message}))
        << c.script;
  }
}

TEST(ScriptParseTest, RefusedWordsAreQuotedSafelyForATerminal) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Control characters and bytes that are not valid UTF-8 are shown as \xNN, and quotes and
  // backslashes get a backslash, while é stays as it is. \xC2\x9B is valid UTF-8 but encodes a
  // control character, so it is escaped too. Its literal is split because the digits 31 would
  // otherwise extend the hex escape.
  for (Case c : {
           Case{"10 \x1B]0;owned\x07", "unknown verb '\\x1B]0;owned\\x07'"},
           {"10 key \x1B[2J", "unknown key '\\x1B[2J'"},
           {"10 \xC2\x9B"
            "31m",
            "unknown verb '\\xC2\\x9B31m'"},  // C1 CSI
           {"10 \xFF\xC3", "unknown verb '\\xFF\\xC3'"},
           {"10 \xE2\x82", "unknown verb '\\xE2\\x82'"},
           {"10 it's\\", "unknown verb 'it\\'s\\\\'"},
           {"10 caf\xC3\xA9\x7F", "unknown verb 'caf\xC3\xA9\\x7F'"},
       }) {
    shared::ParseResult result = ParseScript(c.script);
    ASSERT_TRUE(std::holds_alternative<shared::ParseError>(result)) << c.script;
    EXPECT_EQ(std::get<shared::ParseError>(result).message, c.message)
        << c.script;
  }
}

TEST(ScriptParseTest, AByteOrderMarkAtTheStartIsSkipped) {
  // Left in place, the mark would stand before the # and the comment would be read as an event.
  EXPECT_EQ(OnlyAction("\xEF\xBB\xBF# made on another system\n5 end"),
            shared::Action(shared::End{}));
}

TEST(ScriptParseTest, FileNamesMayHoldSpacesButNotEdgeBlanks) {
  // Unlike type, snap drops the blanks around its argument and keeps those inside.
  EXPECT_EQ(OnlyAction("1 snap  my shots/a b.png \t"),
            shared::Action(shared::Snap{"my shots/a b.png"}));
}

TEST(ScriptParseTest, AnEmptyScriptHasNoEvents) {
  // A script without events is valid. Parsed returns an empty list for an error as well, but
  // records a failure then.
  EXPECT_TRUE(Parsed("").empty());
  EXPECT_TRUE(Parsed("# nothing\n\n").empty());
}

TEST(ScriptParseTest, ErrorsAreDescribedWithTheScriptNameAndLine) {
  EXPECT_EQ(shared::DescribeParseError("run.txt", {4, "unknown verb 'x'"}),
            "run.txt:4: unknown verb 'x'");
  EXPECT_EQ(shared::DescribeParseError("run.txt", {0, "cannot open: gone"}),
            "run.txt: cannot open: gone");
}

TEST(ScriptParseTest, TicksFormatAsMilliseconds) {
  EXPECT_EQ(shared::FormatTicks(0), "0");
  EXPECT_EQ(shared::FormatTicks(1000), "10");
  EXPECT_EQ(shared::FormatTicks(1250), "12.5");
  // The hundredths keep their leading zero: 1205 ticks are 12 ms and 05 hundredths, which must not
  // turn into 12.5.
  EXPECT_EQ(shared::FormatTicks(1205), "12.05");
  EXPECT_EQ(shared::FormatTicks(1), "0.01");
}

TEST(ScriptParseTest, LoadScriptReadsAFileAndReportsAMissingOne) {
  const std::filesystem::path dir = testing::TempDir();
  const std::filesystem::path missing = dir / "no-such-script.txt";
  shared::ParseResult result = LoadScript(missing);
  ASSERT_TRUE(std::holds_alternative<shared::ParseError>(result));
  EXPECT_EQ(std::get<shared::ParseError>(result),
            (shared::ParseError{0, "cannot open: No such file or directory"}));

  shared::ParseResult from_dir = LoadScript(dir);
  ASSERT_TRUE(std::holds_alternative<shared::ParseError>(from_dir));
  EXPECT_EQ(std::get<shared::ParseError>(from_dir).line, 0);
}

}  // namespace
}  // namespace kelmor::shared
