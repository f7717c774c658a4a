// Recorded sessions in the input script format.
#include "hosts/shared/recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmor::shared {
namespace {

using namespace std::string_literals;

// Checks the script lines written for pointer changes, keys, pictures and the end of a session.
// Times come in as ticks of 0.01 ms and go out as milliseconds without trailing zeros; the text
// goes to a callback, which here gathers it in out.
TEST(Recorder, PointerChangesAsMouseThenButtonLines) {
  std::string out;
  shared::Recorder recorder([&](std::string_view text) { out += text; });
  // A position off the screen as the state before makes the first real position count as a move.
  recorder.Pointer(0, {-1, -1, 0}, {320, 100, 0});
  recorder.Pointer(1235, {320, 100, 0}, {322, 101, 1});
  recorder.Pointer(2000, {322, 101, 1}, {322, 101, 3});
  recorder.Pointer(2050, {322, 101, 3}, {322, 101, 7});
  // Only what differs is written, the move before the buttons: going from 7 to 0 clears bits 1, 2
  // and 4 and gives three releases.
  recorder.Pointer(125050, {322, 101, 7}, {0, 199, 0});
  recorder.Pointer(130000, {0, 199, 0}, {0, 199, 0});
  EXPECT_EQ(out,
            "0 mouse 320 100\n"
            "12.35 mouse 322 101\n"
            "12.35 press left\n"
            "20 press right\n"
            "20.5 press middle\n"
            "1250.5 mouse 0 199\n"
            "1250.5 release left\n"
            "1250.5 release right\n"
            "1250.5 release middle\n");
}

TEST(Recorder, KeysByTheirScriptNames) {
  std::string out;
  shared::Recorder recorder([&](std::string_view text) { out += text; });
  for (const std::string& code :
       {"a"s, " "s, "\r"s, "\x1b"s, "\b"s, "\t"s, "\0;"s, "\0\x86"s, "\0H"s,
        "\x82"s, "\xdb"s, "#"s, "\x01"s}) {
    // Thirteen codes give twelve lines, as \x01 has no script name and is left out.
    recorder.Key(725, code);
  }
  EXPECT_EQ(out,
            "7.25 key a\n"
            "7.25 key Space\n"
            "7.25 key Enter\n"
            "7.25 key Escape\n"
            "7.25 key Backspace\n"
            "7.25 key Tab\n"
            "7.25 key F1\n"
            "7.25 key F12\n"
            "7.25 key Up\n"
            "7.25 key \xc3\xa9\n"
            "7.25 key \xe2\x96\x88\n"
            "7.25 key #\n");
}

TEST(Recorder, TimesNeverGoBackAndNothingFollowsTheEnd) {
  std::string out;
  shared::Recorder recorder([&](std::string_view text) { out += text; });
  recorder.Key(10000, "a");
  // A time before the last one is raised to it, here 99 ms to 100, since ParseScript refuses times
  // that go back.
  recorder.Key(9900, "b");
  recorder.Snap(100000, "kelmor-001.png");
  recorder.End(200010);
  recorder.Key(300000, "c");
  recorder.End(300000);
  EXPECT_EQ(out,
            "100 key a\n"
            "100 key b\n"
            "1000 snap kelmor-001.png\n"
            "2000.1 end\n");
}

}  // namespace
}  // namespace kelmor::shared
