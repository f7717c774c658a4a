// What a view shows: when a frame is outstanding and which parts changed.
#include "hosts/shared/shown_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelmor::shared {
namespace {

// Checks the record that ShownFrame keeps of the last screen and arrow given to Shown, against
// which later screens are compared. The tests build one graphics screen, record it, then edit its
// pixels in place and ask again, which works only because the record is separate from the screen
// being edited.
std::unique_ptr<platform::Screen> Graphics() {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  return screen;
}

TEST(ShownFrame, OutstandingUntilTheSameScreenAndArrowAreShown) {
  auto screen = Graphics();
  ShownFrame shown;
  EXPECT_TRUE(shown.Outstanding(*screen, std::nullopt)) << "nothing shown";
  shown.Shown(*screen, CursorSpot{10, 20});
  EXPECT_FALSE(shown.Outstanding(*screen, CursorSpot{10, 20}));
  EXPECT_TRUE(shown.Outstanding(*screen, CursorSpot{11, 20})) << "arrow";
  EXPECT_TRUE(shown.Outstanding(*screen, std::nullopt)) << "arrow hidden";
  // Index 63999 is the bottom right of 320 x 200; a comparison that stopped early would miss it.
  screen->graphics[320 * 199 + 319] = 1;
  EXPECT_TRUE(shown.Outstanding(*screen, CursorSpot{10, 20})) << "last pixel";
  // With the pixel restored, only Invalidate can explain the next result.
  screen->graphics[320 * 199 + 319] = 0;
  shown.Invalidate();
  EXPECT_TRUE(shown.Outstanding(*screen, CursorSpot{10, 20})) << "invalidated";
  EXPECT_TRUE(shown.Whole(*screen));
}

TEST(ShownFrame, ThePartsThatChangedAndAWholeFrameForAnotherMode) {
  auto screen = Graphics();
  ShownFrame shown;
  shown.Shown(*screen, std::nullopt);
  EXPECT_FALSE(shown.Whole(*screen));
  EXPECT_TRUE(shown.ChangedParts(*screen).empty());
  screen->graphics[320 * 5] = 3;
  screen->graphics[320 * 9 + 7] = 3;
  // Changes at (0, 5) and (7, 9) share one rectangle: columns 0 to 7, rows 5 to 9.
  const std::vector<platform::view::ViewRect> parts = {{0, 5, 8, 5}};
  EXPECT_EQ(shown.ChangedParts(*screen), parts);
  shown.Shown(*screen, std::nullopt);
  EXPECT_EQ(shown.screen().graphics[320 * 9 + 7], 3);

  auto text = std::make_unique<platform::Screen>(*screen);
  text->mode = platform::ScreenMode::kText;
  EXPECT_TRUE(shown.Whole(*text));
  EXPECT_TRUE(shown.Outstanding(*text, std::nullopt));
}

}  // namespace
}  // namespace kelmor::shared
