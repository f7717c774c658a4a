// How many pointer readings one pass makes: every condition of a region
// test is its own reading, also after an earlier one has failed.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "core/program.h"
#include "platform/still_host.h"

namespace kelmor::app {
namespace {

TEST(MainPass, ReadsThePointerOncePerCondition) {
  struct Case {
    int x, y;
    int readings;
  };
  for (Case c : {
           Case{0, 0, 16},
           {639, 199, 16},
           {200, 190, 16},
           {20, 140, 16},
           {110, 150, 16 + 18},  // upper arrow: y for each arrow, and the
                                 // back chain's sixteen button readings
           {200, 60, 16 + 3},    // canvas: readout x and y, the button
           {130, 150, 16 + 1},   // swatches: the button
           {20, 10, 16 + 15},    // toolbox: x, six rows of two y, row 1's
                                 // button, x again
       }) {
    platform::StillHost host({c.x, c.y, 0});
    Program program(host, {});
    program.display.SetGraphicsScreen();
    program.display.SetTextRows(24, 25);
    MainPass(program);
    EXPECT_EQ(host.readings(), c.readings) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace kelmor::app
