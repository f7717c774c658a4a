// Parts of frames put through the X connection: after a series of frames
// that change a few rows and move the arrow, the X window holds what the
// window's surface holds. Needs an X display (ctest runs it on Xvfb as
// window.parts_on_x); skipped without one.
#include "hosts/desktop/x_pusher.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hosts/desktop/presenter.h"
#include "tests/desktop/screen_changes.h"
#include "tests/desktop/surface_pixels.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kelmor::desktop {
namespace {

class XPusherTest : public ::testing::Test {
 protected:
  // One connection for the suite: a virtual X server that loses its last
  // client starts over, and refuses connections while it does.
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!started_) init_error_ = SDL_GetError();
  }
  static void TearDownTestSuite() {
    if (started_) SDL_Quit();
    started_ = false;
  }

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(started_) << init_error_;
    window_ = SDL_CreateWindow("parts", 0, 0, 700, 500, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    display_ = info.info.x11.display;
    x_window_ = info.info.x11.window;
    // Drawn before the server has mapped it, the window would be cleared
    // under the first frame.
    XWindowAttributes attributes{};
    for (int i = 0; i < 200; ++i) {
      SDL_PumpEvents();
      XSync(display_, False);
      if (XGetWindowAttributes(display_, x_window_, &attributes) &&
          attributes.map_state == IsViewable) {
        break;
      }
      SDL_Delay(10);
    }
    ASSERT_EQ(attributes.map_state, IsViewable);
    for (int i = 0; i < 20; ++i) SDL_PumpEvents();
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
  }

  // The window's pixels as the X server has them, and as the surface does.
  std::vector<std::uint32_t> OnX() const {
    XSync(display_, False);
    XImage* image =
        XGetImage(display_, x_window_, 0, 0, 700, 500, AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (!image) return pixels;
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 700; ++x) {
        pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
      }
    }
    XDestroyImage(image);
    return pixels;
  }
  std::vector<std::uint32_t> OnSurface() const {
    return SurfacePixels(window_);
  }

  static inline bool started_ = false;
  static inline std::string init_error_;
  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  ::Window x_window_ = 0;
};

TEST_F(XPusherTest, TheWindowHoldsWhatTheSurfaceHolds) {
  std::mt19937 random(11);
  std::unique_ptr<platform::Screen> screen =
      RandomScreen(random, platform::ScreenMode::kGraphics);
  Presenter presenter(window_, nullptr, true);
  std::optional<shared::CursorSpot> cursor = shared::CursorSpot{100, 100};
  presenter.Show(*screen, cursor);
  EXPECT_EQ(OnX(), OnSurface()) << "a whole frame";
  for (int frame = 0; frame < 12; ++frame) {
    const int row = static_cast<int>(random() % platform::kScreenHeight);
    for (int x = 0; x < platform::kScreenWidth; x += 3) {
      screen->graphics[row * platform::kScreenWidth + x] ^= 0x55;
    }
    cursor = frame % 4 == 3
                 ? std::nullopt
                 : std::optional<shared::CursorSpot>(
                       shared::CursorSpot{static_cast<int>(random() % 330),
                                          static_cast<int>(random() % 205)});
    presenter.Show(*screen, cursor);
    ASSERT_EQ(OnX(), OnSurface()) << "after frame " << frame;
  }
}

// Changes of a few columns (ColumnChanges) go out as parts of rows; the
// window then holds what the surface holds, and what a whole frame of the
// same screen puts there.
TEST_F(XPusherTest, PartsOfRowsAddUpToTheWholeFrame) {
  std::mt19937 random(13);
  std::unique_ptr<platform::Screen> screen =
      RandomScreen(random, platform::ScreenMode::kGraphics);
  Presenter presenter(window_, nullptr, true);
  std::optional<shared::CursorSpot> cursor = shared::CursorSpot{100, 100};
  presenter.Show(*screen, cursor);
  for (std::size_t i = 0; i < ColumnChanges().size(); ++i) {
    cursor = Change(*screen, ColumnChanges()[i], i, random);
    presenter.Show(*screen, cursor);
    ASSERT_EQ(OnX(), OnSurface()) << "after change " << i;
  }
  const std::vector<std::uint32_t> parts = OnX();
  presenter.Invalidate();
  presenter.Show(*screen, cursor);
  EXPECT_EQ(OnX(), parts) << "a whole frame shows something else";
}

// A change at the start of a few rows puts those columns only: what lies
// beside them on the same rows is left as the window had it.
TEST_F(XPusherTest, PutsOnlyTheColumnsThatChanged) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  Presenter presenter(window_, nullptr, true);
  presenter.Show(*screen, std::nullopt);
  XSync(display_, False);
  GC gc = XCreateGC(display_, x_window_, 0, nullptr);
  XSetForeground(display_, gc, 0x123456);
  XFillRectangle(display_, x_window_, gc, 0, 0, 700, 500);
  XFreeGC(display_, gc);
  for (int y = 184; y < 192; ++y) {
    for (int x = 0; x < 60; ++x) screen->graphics[y * 320 + x] = 15;
  }
  presenter.Show(*screen, std::nullopt);
  const std::vector<std::uint32_t> on_x = OnX();
  const std::vector<std::uint32_t> on_surface = OnSurface();
  const platform::view::ViewRect view =
      platform::view::FitPicture(700, 500, true);
  const int row = view.y + 188 * view.height / 200;
  auto column = [&](int screen_x) {
    return view.x + screen_x * view.width / 320;
  };
  EXPECT_EQ(on_x[row * 700 + column(30)], on_surface[row * 700 + column(30)]);
  EXPECT_EQ(on_surface[row * 700 + column(30)], 0xFFFFFFu);
  EXPECT_EQ(on_x[row * 700 + column(200)], 0x123456u) << "beside the change";
}

// Off X, or on a window it cannot take, the pusher says so and puts nothing.
TEST_F(XPusherTest, RefusesASurfaceOfAnotherDepth) {
  XPusher pusher(window_);
  SDL_Surface* narrow =
      SDL_CreateRGBSurfaceWithFormat(0, 700, 500, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(narrow, nullptr);
  EXPECT_FALSE(pusher.Push(narrow, {{0, 0, 10, 10}}));
  SDL_FreeSurface(narrow);
  EXPECT_TRUE(pusher.Push(SDL_GetWindowSurface(window_), {{0, 0, 10, 10}}));
}

}  // namespace
}  // namespace kelmor::desktop
