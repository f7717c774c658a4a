// Frames on a window's surface: what changed is enlarged again and pushed,
// and the result is the picture a whole frame gives.
#include "hosts/desktop/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "tests/desktop/screen_changes.h"
#include "tests/desktop/surface_pixels.h"

namespace kelmor::desktop {
namespace {

// A window of SDL's dummy video driver, whose surface is plain memory.
class Surface {
 public:
  Surface(int width, int height) {
    window_ = SDL_CreateWindow("test", 0, 0, width, height, 0);
  }
  ~Surface() {
    if (window_) SDL_DestroyWindow(window_);
  }
  SDL_Window* window() const { return window_; }
  std::vector<std::uint32_t> Pixels() const { return SurfacePixels(window_); }

 private:
  SDL_Window* window_ = nullptr;
};

class PresenterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

// The picture on the window after a series of frames that change a few rows
// and move the arrow is the one a fresh presenter draws of the last frame.
TEST_F(PresenterTest, ChangedPartsAddUpToTheWholeFrame) {
  std::mt19937 random(7);
  for (const platform::ScreenMode mode :
       {platform::ScreenMode::kGraphics, platform::ScreenMode::kText}) {
    Surface updated(1000, 700);
    ASSERT_NE(updated.window(), nullptr) << SDL_GetError();
    Presenter presenter(updated.window(), nullptr, true);
    std::unique_ptr<platform::Screen> screen = RandomScreen(random, mode);
    std::optional<shared::CursorSpot> cursor = shared::CursorSpot{100, 100};
    presenter.Show(*screen, cursor);
    for (int frame = 0; frame < 12; ++frame) {
      const int row = static_cast<int>(random() % platform::kScreenHeight);
      std::uint8_t* pixels = mode == platform::ScreenMode::kGraphics
                                 ? screen->graphics.data()
                                 : screen->text.data();
      for (int x = 0; x < screen->pixel_width(); x += 3) {
        pixels[row * screen->pixel_width() + x] ^= 0x55;
      }
      cursor = frame % 4 == 3
                   ? std::nullopt
                   : std::optional<shared::CursorSpot>(
                         shared::CursorSpot{static_cast<int>(random() % 330),
                                            static_cast<int>(random() % 205)});
      EXPECT_TRUE(presenter.Outstanding(*screen, cursor));
      presenter.Show(*screen, cursor);
      EXPECT_FALSE(presenter.Outstanding(*screen, cursor));
    }
    Surface whole(1000, 700);
    Presenter fresh(whole.window(), nullptr, true);
    fresh.Show(*screen, cursor);
    EXPECT_EQ(updated.Pixels(), whole.Pixels());
  }
}

// Changes of a few columns, here and there, and the arrow over them: at
// every window size (whole and fractional scales, each way, blending or
// only repeating) the window ends up with the picture of a whole frame,
// the blended columns at a part's edges included.
TEST_F(PresenterTest, PartsOfRowsAddUpToTheWholeFrameAtEverySize) {
  struct Size {
    int width;
    int height;
    bool four_by_three;
  };
  const Size sizes[] = {
      {640, 480, true},   {700, 500, true},   {1000, 700, true},
      {1279, 961, true},  {333, 250, true},   {320, 240, true},
      {200, 150, true},   {1920, 1080, true}, {2731, 2049, true},
      {645, 2000, true},  {2000, 401, true},  {640, 400, false},
      {1000, 700, false}, {1919, 1200, false}};
  std::mt19937 random(23);
  for (const platform::ScreenMode mode :
       {platform::ScreenMode::kGraphics, platform::ScreenMode::kText}) {
    for (const Size& size : sizes) {
      Surface updated(size.width, size.height);
      ASSERT_NE(updated.window(), nullptr) << SDL_GetError();
      Presenter presenter(updated.window(), nullptr, size.four_by_three);
      std::unique_ptr<platform::Screen> screen = RandomScreen(random, mode);
      presenter.Show(*screen, shared::CursorSpot{100, 100});
      std::optional<shared::CursorSpot> cursor;
      for (std::size_t i = 0; i < ColumnChanges().size(); ++i) {
        cursor = Change(*screen, ColumnChanges()[i], i, random);
        presenter.Show(*screen, cursor);
      }
      Surface whole(size.width, size.height);
      Presenter fresh(whole.window(), nullptr, size.four_by_three);
      fresh.Show(*screen, cursor);
      const std::vector<std::uint32_t> got = updated.Pixels();
      const std::vector<std::uint32_t> want = whole.Pixels();
      const auto wrong = std::mismatch(got.begin(), got.end(), want.begin());
      ASSERT_EQ(wrong.first, got.end())
          << size.width << "x" << size.height << " text "
          << (mode == platform::ScreenMode::kText) << ": pixel "
          << (wrong.first - got.begin()) % size.width << ","
          << (wrong.first - got.begin()) / size.width;
    }
  }
}

// The black border is drawn with the first frame and again whenever the
// window must be drawn again (uncovered: whatever was there is gone), not
// with every whole frame.
TEST_F(PresenterTest, TheBorderIsBlackAfterTheWindowIsDrawnAgain) {
  std::mt19937 random(3);
  Surface window(1000, 500);
  ASSERT_NE(window.window(), nullptr) << SDL_GetError();
  Presenter presenter(window.window(), nullptr, true);
  std::unique_ptr<platform::Screen> screen =
      RandomScreen(random, platform::ScreenMode::kGraphics);
  auto border_black = [&] {
    const std::vector<std::uint32_t> pixels = window.Pixels();
    const platform::view::ViewRect view =
        platform::view::FitPicture(1000, 500, true);
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 1000; ++x) {
        const bool inside = x >= view.x && x < view.x + view.width &&
                            y >= view.y && y < view.y + view.height;
        if (!inside && pixels[y * 1000 + x] != 0) return false;
      }
    }
    return true;
  };
  auto scribble = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(window.window());
    const SDL_Rect left{0, 0, 20, 500};
    SDL_FillRect(surface, &left, SDL_MapRGB(surface->format, 200, 10, 10));
  };
  scribble();
  presenter.Show(*screen, shared::CursorSpot{10, 10});
  EXPECT_TRUE(border_black());
  scribble();
  presenter.Invalidate();
  screen->mode = platform::ScreenMode::kText;
  presenter.Show(*screen, std::nullopt);
  EXPECT_TRUE(border_black());
}

}  // namespace
}  // namespace kelmor::desktop
