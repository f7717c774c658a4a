// The error trap: what each failure prints, whether it waits for a key, and
// whether the program goes on.
#include "app/error_trap.h"

#include <gtest/gtest.h>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

struct TrapOutcome {
  std::string message;
  bool waited_for_key;
  bool ended;
  bool cursor_shown;
  platform::ClipRect clip;
  platform::ScreenMode mode;
};

// The program on the graphics screen with its status lines, as the main
// loop runs it, on the events of `script`.
struct Running {
  explicit Running(std::string_view script)
      : host(std::get<std::vector<shared::Event>>(shared::ParseScript(script))),
        program(host, {}) {
    host.Attach(program);
    program.display.SetGraphicsScreen();
    program.display.SetTextRows(24, 25);
  }
  replay::ScriptHost host;
  Program program;
};

TrapOutcome Trap(int number, const std::string& file_name) {
  Running running("0 key a\n");
  Program& program = running.program;
  program.file_name = file_name;
  program.mouse.MouseShow();
  // Struck inside a tool that had narrowed the clip and hidden the cursor.
  program.display.SetClip(51, 1, 318, 134);
  program.mouse.MouseHide();
  TrapOutcome outcome{};
  try {
    ErrorTrap(program, number);
  } catch (const platform::ExitProgram& exit) {
    EXPECT_EQ(exit.status, 0);
    outcome.ended = true;
  }
  outcome.mode = program.screen().mode;
  outcome.message = outcome.ended ? "" : RowText(program.screen(), 24);
  outcome.waited_for_key = program.keyboard.ReadKey().empty();
  outcome.cursor_shown = program.cursor_shown();
  outcome.clip = program.display.clip();
  EXPECT_EQ(program.error_number, number);
  return outcome;
}

TEST(ErrorTrap, ReportsByNumber) {
  struct Case {
    int number;
    const char* file_name;
    const char* message;
    bool waits;
    bool ends;
  };
  for (Case c : {
           Case{5, "pic1", "", false, false},
           {53, "", "File  not found.", true, false},
           {53, "pic1", "File PIC1 not found.", true, false},
           {64, "cat.pic", "CAT.PIC is an illegal filename.", true, false},
           {54, "", "File Error Number  54", true, false},
           {61, "pic1", "File Error Number  61", true, false},
           {67, "", "File Error Number  67", true, false},
           {70, "", "File Error Number  70", true, false},
           {75, "", "File Error Number  75", true, false},
           {76, "", "File Error Number  76", true, false},
           {6, "", "", true, true},
           {7, "", "", true, true},
       }) {
    TrapOutcome outcome = Trap(c.number, c.file_name);
    EXPECT_EQ(outcome.message, c.message) << c.number;
    EXPECT_EQ(outcome.waited_for_key, c.waits) << c.number;
    EXPECT_EQ(outcome.ended, c.ends) << c.number;
    if (c.ends) {
      EXPECT_EQ(outcome.mode, platform::ScreenMode::kText) << c.number;
    } else {
      // A new pass always begins with the whole screen as the clip.
      EXPECT_EQ(outcome.clip.left, 0) << c.number;
      EXPECT_EQ(outcome.clip.bottom, 199) << c.number;
    }
  }
}

TEST(ErrorTrap, OnlyIllegalCallShowsTheCursorAgain) {
  EXPECT_TRUE(Trap(5, "").cursor_shown);
  EXPECT_FALSE(Trap(53, "").cursor_shown);
  EXPECT_FALSE(Trap(61, "").cursor_shown);
}

TEST(ErrorTrap, UnrecoverableFailureShowsItsNumberUntilTheKey) {
  Running running("0 text shown.txt\n0.5 key a\n");
  EXPECT_THROW(ErrorTrap(running.program, 6), platform::ExitProgram);
  std::ifstream dump("shown.txt");
  std::string row;
  for (int i = 0; i < 24; ++i) std::getline(dump, row);
  EXPECT_EQ(row.substr(0, 30), "Unrecoverable Error Number  6 ");
  std::filesystem::remove("shown.txt");
}

TEST(ErrorTrap, CapitalsOnlyForLetters) {
  EXPECT_EQ(Trap(53, "a:pic-1.x").message, "File A:PIC-1.X not found.");
}

}  // namespace
}  // namespace kelmor::app::testing
