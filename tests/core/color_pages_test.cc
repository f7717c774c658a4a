// Paging through the colour pages with the two arrows.
#include <gtest/gtest.h>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

// Both points lie in column 55: row 150 falls in the upper arrow, which turns back a page, and row
// 170 in the lower one, which turns forward.
constexpr const char* kUpper = "110 150";  // c = 55, y = 150
constexpr const char* kLower = "110 170";

std::string Press(double at, const char* where, double held_ms) {
  return std::to_string(at) + " mouse " + where + "\n" +
         std::to_string(at + 0.5) + " press left\n" +
         std::to_string(at + 0.5 + held_ms) + " release left\n";
}

TEST(ColorPages, AShortPressTurnsExactlyOnePage) {
  struct Case {
    std::string presses;
    const char* page;
  };
  // The pages form a ring, so one turn back from 0 gives F. Presses of 50 and 90 ms end before the
  // first repeat at 250 ms.
  for (const Case& c : {
           Case{Press(5, kUpper, 50), "F"},
           Case{Press(5, kLower, 50), "1"},
           Case{Press(5, kUpper, 90) + Press(400, kLower, 90), "0"},
           Case{Press(5, kUpper, 90) + Press(400, kUpper, 90), "E"},
       }) {
    Session session("1 key a\n" + c.presses + "2000 end\n");
    EXPECT_EQ(session.program().current_page, c.page) << c.presses;
    int page = std::stoi(c.page, nullptr, 16);
    EXPECT_EQ(session.Pixel(100, 150), PagePixel(page, 100)) << c.presses;
  }
}

TEST(ColorPages, AHeldPressCyclesFourPagesASecond) {
  // Turns at 0, 250, 500, 750 and 1000 ms after the press.
  Session back("1 key a\n" + Press(5, kUpper, 1100) + "3000 end\n");
  EXPECT_EQ(back.program().current_page, "B");
  Session forward("1 key a\n" + Press(5, kLower, 1100) + "3000 end\n");
  EXPECT_EQ(forward.program().current_page, "5");
}

TEST(ColorPages, HoldingThroughAWholeRoundComesBack) {
  // A hold of 3900 ms takes in sixteen turns, the last at 15 * 250 = 3750, and ends before a
  // seventeenth at 4000.
  Session session("1 key a\n" + Press(5, kLower, 16 * 250 - 100) +
                  "6000 end\n");
  EXPECT_EQ(session.program().current_page, "0");
}

TEST(ColorPages, AMissingPageIsReportedAndTheStripStays) {
  Session session("1 key a\n" + Press(5, kLower, 50) + "1000 end\n",
                  {.without = {"DEFAULT1.PAL"}});
  // The page number moves on although its file is missing, while the strip keeps the pixels of
  // page 0.
  EXPECT_EQ(session.program().current_page, "1");
  EXPECT_EQ(session.Pixel(100, 150), PagePixel(0, 100));
  EXPECT_EQ(session.Row(24), "File  not found.");
}

TEST(ColorPages, NoPageMeansTheArrowsDoNothing) {
  Session session("1 key a\n2 key b\n" + Press(5, kLower, 50) +
                      Press(400, kUpper, 50) + "1000 end\n",
                  {.without = {"TOOL.ICO"}});
  EXPECT_EQ(session.program().current_page, "");
  EXPECT_EQ(session.Pixel(100, 150), 0);
}

}  // namespace
}  // namespace kelmor::app::testing
