// The mouse operations over our driver: register cells, status requests,
// button states, cursor visibility and the presence check.
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/program.h"
#include "platform/display.h"
#include "tests/app/session.h"

namespace kelmor::mouse {
namespace {

// A pointer that answers each status request with the next queued state
// (the last one repeats) and counts the requests.
class PointerHost : public platform::Host {
 public:
  void Attach(const platform::FrameSource&) override {}
  platform::PointerState ReadPointer() override {
    ++requests;
    platform::PointerState state = states.front();
    if (states.size() > 1) states.pop_front();
    return state;
  }
  std::string PollKey() override {
    ++key_polls;
    return key_polls > 3 ? "k" : "";
  }
  double Now() override { return 0; }
  void Wait(double) override {}
  void Present() override {}

  std::deque<platform::PointerState> states{{0, 0, 0}};
  int requests = 0;
  int key_polls = 0;
};

// The program's mouse over that pointer.
struct Rig {
  PointerHost host;
  core::Program program{host, {}};
  platform::Display& display = program.display;
  platform::Screen& screen = display.screen();
  Driver& driver = program.driver;
  Mouse& mouse = program.mouse;
};

TEST(Mouse, EveryQueryMakesItsOwnStatusRequest) {
  Rig rig;
  rig.host.states = {{101, 50, 1}, {300, 60, 0}, {7, 8, 2}};
  EXPECT_EQ(rig.mouse.MouseX(), 101);
  EXPECT_EQ(rig.mouse.MouseY(), 60);
  EXPECT_EQ(rig.mouse.MouseButtons(), 2);
  EXPECT_EQ(rig.host.requests, 3);
  // The cells keep the last status: button word, x, y.
  EXPECT_EQ(rig.mouse.regs(), (MouseRegs{3, 2, 7, 8}));
}

// A host's pointer beyond the screen reads as the nearest driver position:
// columns 0..639, rows 0..199.
TEST(Mouse, StatusKeepsThePointerOnTheScreen) {
  struct Case {
    int x, y;
    float mouse_x, mouse_y;
  };
  for (Case c : {Case{639, 199, 639, 199}, Case{640, 200, 639, 199},
                 Case{700, 250, 639, 199}, Case{-1, -1, 0, 0},
                 Case{-40, 100, 0, 100}, Case{320, -3, 320, 0}}) {
    Rig rig;
    rig.host.states = {{c.x, c.y, 0}};
    EXPECT_EQ(rig.mouse.MouseX(), c.mouse_x) << c.x << "," << c.y;
    EXPECT_EQ(rig.mouse.MouseY(), c.mouse_y) << c.x << "," << c.y;
  }
}

// While disabled, a status request, through the queries or the driver call,
// reports the last reading (kept on the screen) without asking the host.
TEST(Mouse, DisabledStatusRepeatsTheLastReading) {
  Rig rig;
  rig.host.states = {{700, 250, 5}, {10, 20, 2}};
  EXPECT_EQ(rig.mouse.MouseX(), 639);
  rig.mouse.MouseDisable();
  EXPECT_EQ(rig.mouse.MouseY(), 199);
  EXPECT_EQ(rig.mouse.MouseButtons(), 1);
  MouseRegs regs{3, 0, 0, 0};
  rig.mouse.MouseCall(regs);
  EXPECT_EQ(regs, (MouseRegs{3, 5, 639, 199}));
  EXPECT_EQ(rig.host.requests, 1);
  rig.mouse.MouseEnable();
  EXPECT_EQ(rig.mouse.MouseX(), 10);
  EXPECT_EQ(rig.mouse.regs(), (MouseRegs{3, 2, 10, 20}));
  EXPECT_EQ(rig.host.requests, 2);
}

TEST(Mouse, ButtonStatesIgnoreTheMiddleButton) {
  struct Case {
    int word;
    float state;
  };
  for (Case c :
       {Case{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}, {6, 2}, {7, 3}}) {
    Rig rig;
    rig.host.states = {{0, 0, c.word}};
    EXPECT_EQ(rig.mouse.MouseButtons(), c.state) << c.word;
  }
}

TEST(Mouse, WaitReleaseMakesTwoRequestsAPass) {
  Rig idle;
  idle.mouse.MouseWaitRelease();
  EXPECT_EQ(idle.host.requests, 2);
  Rig held;
  // Held for the first pass's two requests and the next pass's first.
  held.host.states = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
  held.mouse.MouseWaitRelease();
  EXPECT_EQ(held.host.requests, 4);
}

TEST(Mouse, CursorShowIsNotCountedAheadAndHidesNest) {
  Rig rig;
  EXPECT_FALSE(rig.driver.cursor_shown());
  rig.mouse.MouseShow();
  EXPECT_TRUE(rig.driver.cursor_shown());
  rig.mouse.MouseShow();  // not counted ahead
  rig.mouse.MouseHide();
  EXPECT_FALSE(rig.driver.cursor_shown());
  EXPECT_TRUE(rig.driver.hidden_for_drawing());
  rig.mouse.MouseHide();
  rig.mouse.MouseShow();
  EXPECT_FALSE(rig.driver.cursor_shown());  // hides nest
  rig.mouse.MouseShow();
  EXPECT_TRUE(rig.driver.cursor_shown());
  EXPECT_FALSE(rig.driver.hidden_for_drawing());
  EXPECT_EQ(rig.host.requests, 0);  // show and hide read no pointer
}

TEST(Mouse, TheCursorIsNeverInThePixels) {
  Rig rig;
  rig.display.SetGraphicsScreen();
  rig.host.states = {{200, 50, 0}};
  rig.mouse.MouseShow();
  rig.display.PlotPixel(100, 50, 9);
  EXPECT_EQ(rig.display.ReadPixel(100, 50), 9);
}

TEST(MouseInit, WithADriverReturnsAtOnce) {
  for (const char* message : {"", "hello", "~", "~bye"}) {
    Rig rig;
    rig.mouse.MouseInit(message);
    EXPECT_EQ(rig.screen.mode, platform::ScreenMode::kText);
    EXPECT_EQ(app::testing::RowText(rig.screen, 1), "") << message;
    EXPECT_EQ(rig.host.key_polls, 0) << message;
  }
}

TEST(MouseInit, WithoutADriver) {
  struct Case {
    const char* message;
    const char* first_line;
    bool waits;
    bool ends;
  };
  for (Case c : {
           Case{"",
                "No mouse is installed.  Please make sure that your "
                "Microsoft mouse driver is",
                true, true},
           {"No pointer here", "No pointer here", false, false},
           {"~", "", false, false},
           {"~Goodbye", "Goodbye", false, true},
       }) {
    Rig rig;
    rig.display.SetGraphicsScreen();
    rig.driver.set_present(false);
    bool ended = false;
    try {
      rig.mouse.MouseInit(c.message);
    } catch (const platform::ExitProgram& exit) {
      EXPECT_EQ(exit.status, 0);
      ended = true;
    }
    EXPECT_EQ(ended, c.ends) << c.message;
    EXPECT_EQ(rig.host.key_polls > 0, c.waits) << c.message;
    EXPECT_EQ(app::testing::RowText(rig.screen, 1), c.first_line) << c.message;
    if (std::string(c.message) == "~") {
      EXPECT_EQ(rig.screen.mode, platform::ScreenMode::kGraphics);
    } else {
      EXPECT_EQ(rig.screen.mode, platform::ScreenMode::kText) << c.message;
    }
  }
  Rig notice;
  notice.driver.set_present(false);
  EXPECT_THROW(notice.mouse.MouseInit(""), platform::ExitProgram);
  EXPECT_EQ(app::testing::RowText(notice.screen, 3),
            "driver.  Please make sure it is version 6.24A or higher.");
  EXPECT_EQ(app::testing::RowText(notice.screen, 5),
            "Press any key to continue...");
}

}  // namespace
}  // namespace kelmor::mouse
