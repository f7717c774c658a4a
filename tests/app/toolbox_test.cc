// The toolbox walk: rows in order, fresh readings, and how an operation's
// ending decides whether the walk goes on.
#include "app/toolbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

std::vector<std::string> ran;

// Records itself, then lets a millisecond of pointer readings pass so that
// the script can move the pointer on.
template <char kName, core::Ending kEnding>
core::Ending Recorder(Program& program) {
  ran.push_back(std::string(1, kName));
  for (int i = 0; i < 100; ++i) program.ReadColumn();
  return kEnding;
}

constexpr ToolboxCells kCells = {
    {Recorder<'a', core::Ending::kReturnToPass>,
     Recorder<'b', core::Ending::kReturnToPass>,
     Recorder<'c', core::Ending::kRestartLoop>,
     Recorder<'d', core::Ending::kReturnToPass>,
     Recorder<'e', core::Ending::kReturnToPass>,
     Recorder<'f', core::Ending::kReturnToPass>},
    {Recorder<'A', core::Ending::kReturnToPass>,
     Recorder<'B', core::Ending::kReturnToPass>,
     Recorder<'C', core::Ending::kReturnToPass>,
     Recorder<'D', core::Ending::kReturnToPass>,
     Recorder<'E', core::Ending::kReturnToPass>,
     Recorder<'F', core::Ending::kReturnToPass>},
};

struct Walk {
  std::string ran;
  core::Ending ending;
};

Walk WalkOn(const std::string& script) {
  auto events =
      std::get<std::vector<shared::Event>>(shared::ParseScript(script));
  replay::ScriptHost host(std::move(events));
  Program program(host, {});
  host.Attach(program);
  ran.clear();
  core::Ending ending = WalkToolbox(program, kCells);
  std::string names;
  for (const std::string& name : ran) names += name;
  return {names, ending};
}

TEST(ToolboxWalk, RowsAndColumns) {
  struct Case {
    int x, y;
    const char* ran;
  };
  // Row bounds: 1-18, 20-37, 39-56, 58-75, 77-94, 96-112; columns c < 19
  // and c > 19.
  for (Case c : {Case{2, 1, "a"},
                 {37, 18, "a"},
                 {10, 20, "b"},
                 {10, 56, "c"},
                 {10, 58, "d"},
                 {10, 94, "e"},
                 {10, 96, "f"},
                 {10, 112, "f"},
                 {39, 10, "A"},
                 {75, 112, "F"},
                 {50, 60, "D"},
                 {10, 19, ""},
                 {10, 95, ""},
                 {38, 10, ""}}) {
    Walk walk = WalkOn("0 mouse " + std::to_string(c.x) + " " +
                       std::to_string(c.y) + "\n0 press left\n");
    EXPECT_EQ(walk.ran, c.ran) << c.x << "," << c.y;
  }
}

TEST(ToolboxWalk, OnlyTheLeftButtonAloneActs) {
  EXPECT_EQ(WalkOn("0 mouse 10 10\n0 press right\n").ran, "");
  EXPECT_EQ(WalkOn("0 mouse 10 10\n0 press left\n0 press right\n").ran, "");
  EXPECT_EQ(WalkOn("0 mouse 10 10\n").ran, "");
}

TEST(ToolboxWalk, AnOperationThatReturnsLetsALaterCellStart) {
  // b runs, the pointer moves down to e meanwhile: e starts in the same walk.
  Walk down = WalkOn("0 mouse 10 30\n0 press left\n0.5 mouse 10 80\n");
  EXPECT_EQ(down.ran, "be");
  EXPECT_EQ(down.ending, core::Ending::kReturnToPass);
  // From the left column over to the right column's lower row.
  Walk across = WalkOn("0 mouse 10 100\n0 press left\n0.5 mouse 50 100\n");
  EXPECT_EQ(across.ran, "fF");
}

TEST(ToolboxWalk, AnOperationThatRestartsEndsTheWalk) {
  Walk walk = WalkOn("0 mouse 10 40\n0 press left\n0.5 mouse 50 80\n");
  EXPECT_EQ(walk.ran, "c");
  EXPECT_EQ(walk.ending, core::Ending::kRestartLoop);
}

}  // namespace
}  // namespace kelmor::app::testing
