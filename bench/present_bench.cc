// The CPU cost of putting frames in the window without a GPU renderer (our
// own, the X server's share reported apart), beside its floor: converting and
// scaling straight into the window's surface and putting all of it on the
// display. A frame where the whole screen changed and one where only the
// arrow moved are measured interleaved with the floor, and the ratios are
// taken from the medians. So is the frame of a move over the canvas (the
// arrow and the position readout), beside the plain copy and put of the
// same rectangles' window pixels. Needs a display of 3840 x 2160: run it
// under
//   xvfb-run -s "-screen 0 3840x2160x24" present_bench
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/desktop/presenter.h"
#include "hosts/desktop/x_pusher.h"
#include "hosts/shared/frame.h"
#include "platform/screen.h"
#include "platform/view/shown_picture.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {
namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr int kRounds = 31;
constexpr int kFramesPerSample = 8;
constexpr double kWholeGoal = 1.3;
constexpr double kArrowGoal = 0.3;
constexpr double kReadoutGoal = 1.5;

// CPU nanoseconds of this process and of the X server (whose process id the
// server's lock file holds), from the kernel's nanosecond accounts.
class CpuClock {
 public:
  CpuClock() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return;
    std::ifstream lock(std::string("/tmp/.X") +
                       std::to_string(std::atoi(display + 1)) + "-lock");
    long server = 0;
    if (lock >> server)
      schedstat_ = "/proc/" + std::to_string(server) + "/schedstat";
  }
  bool has_server() const { return !schedstat_.empty(); }
  double Nanoseconds() const { return Own() + Server(); }
  static double Own() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
  }
  double Server() const {
    if (schedstat_.empty()) return 0;
    std::ifstream stat(schedstat_);
    double run = 0;
    stat >> run;
    return run;
  }

 private:
  std::string schedstat_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::unique_ptr<platform::Screen> PatternScreen() {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i) {
    screen->graphics[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  return screen;
}

// The floor: each source row converted once with nearest-neighbour columns
// at the picture's width, copied to the window rows it covers, and the
// whole surface put on the display.
class Floor {
 public:
  Floor(SDL_Window* window, SDL_Surface* surface)
      : window_(window),
        surface_(surface),
        view_(platform::view::FitPicture(surface->w, surface->h, true)),
        columns_(view_.width) {
    for (int x = 0; x < view_.width; ++x) {
      columns_[x] = x * platform::kScreenWidth / view_.width;
    }
  }

  void Frame(const platform::Screen& screen) {
    const platform::view::Palette32& palette = platform::view::ArgbPalette();
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels) +
                   view_.y * surface_->pitch + view_.x * 4;
    int converted = -1;
    for (int y = 0; y < view_.height; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(pixels + y * surface_->pitch);
      const int source = y * platform::kScreenHeight / view_.height;
      if (source == converted) {
        std::memcpy(row, pixels + (y - 1) * surface_->pitch, view_.width * 4);
        continue;
      }
      const std::uint8_t* in =
          &screen.graphics[source * platform::kScreenWidth];
      for (int x = 0; x < view_.width; ++x) row[x] = palette[in[columns_[x]]];
      converted = source;
    }
    SDL_UpdateWindowSurface(window_);
  }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_;
  platform::view::ViewRect view_;
  std::vector<int> columns_;
};

// The floor of a frame in parts: the window pixels of the same rectangles
// of the screen (rounded out to whole window pixels, without the columns
// and rows that blend them with their neighbours) filled with one byte
// each, and put on the display through the same pusher.
class PartsFloor {
 public:
  PartsFloor(SDL_Window* window, SDL_Surface* surface)
      : surface_(surface),
        view_(platform::view::FitPicture(surface->w, surface->h, true)),
        pusher_(window) {}

  // False when the pusher cannot put them.
  bool Frame(const std::vector<platform::view::ViewRect>& parts, int fill) {
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    rects_.clear();
    for (const platform::view::ViewRect& part : parts) {
      const int left = view_.x + part.x * view_.width / platform::kScreenWidth;
      const int right = view_.x + ((part.x + part.width) * view_.width +
                                   platform::kScreenWidth - 1) /
                                      platform::kScreenWidth;
      const int top = view_.y + part.y * view_.height / platform::kScreenHeight;
      const int bottom = view_.y + ((part.y + part.height) * view_.height +
                                    platform::kScreenHeight - 1) /
                                       platform::kScreenHeight;
      for (int y = top; y < bottom; ++y) {
        std::memset(pixels + y * surface_->pitch + left * 4, fill,
                    (right - left) * 4);
      }
      rects_.push_back({left, top, right - left, bottom - top});
    }
    return pusher_.Push(surface_, rects_);
  }

 private:
  SDL_Surface* surface_;
  platform::view::ViewRect view_;
  desktop::XPusher pusher_;
  std::vector<SDL_Rect> rects_;
};

// Where the arrow is at frame `n` of the frames in which it moves.
shared::CursorSpot Spot(int n) { return {100 + n % 100, 60 + n % 80}; }

void MeasureSize(const Size& size, const CpuClock& clock) {
  SDL_Window* window =
      SDL_CreateWindow("KELMOR bench", 0, 0, size.width, size.height,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  SDL_PumpEvents();
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    std::printf("%dx%d: no 32-bit window surface (%s)\n", size.width,
                size.height, SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  {
    desktop::Presenter presenter(window, nullptr, true);
    Floor floor(window, surface);
    std::unique_ptr<platform::Screen> screen = PatternScreen();
    int n = 0;
    presenter.Show(*screen, shared::CursorSpot{100, 100});
    // The whole screen changes between frames; the arrow moves too.
    auto whole = [&] {
      for (std::uint8_t& pixel : screen->graphics) pixel ^= 1;
      presenter.Show(*screen, shared::CursorSpot{100 + n % 100, 100});
    };
    auto arrow = [&] { presenter.Show(*screen, Spot(n)); };
    // A move over the canvas: the arrow moves and the position readout at
    // the start of the status line (its digits, columns 8 to 71 of rows
    // 184 to 191) is written again.
    auto readout = [&] {
      for (int y = 184; y < 192; ++y) {
        for (int x = 8 + n % 3; x < 72; x += 3) {
          screen->graphics[y * platform::kScreenWidth + x] ^= 1;
        }
      }
      presenter.Show(*screen, Spot(n));
    };
    PartsFloor parts_floor(window, surface);
    bool parts_put = true;
    auto readout_base = [&] {
      parts_put = parts_floor.Frame(
          {{8, 184, 64, 8},
           shared::CursorRect(platform::kScreenWidth, Spot(n - 1)),
           shared::CursorRect(platform::kScreenWidth, Spot(n))},
          n & 0xFF);
    };
    auto base = [&] {
      for (std::uint8_t& pixel : screen->graphics) pixel ^= 1;
      floor.Frame(*screen);
    };
    // Milliseconds of CPU a frame: our own, and the X server's apart.
    struct Sample {
      double own = 0;
      double server = 0;
    };
    auto sample = [&](const std::function<void()>& frame) {
      const double own = CpuClock::Own();
      const double server = clock.Server();
      for (int i = 0; i < kFramesPerSample; ++i, ++n) frame();
      return Sample{(CpuClock::Own() - own) / kFramesPerSample / 1e6,
                    (clock.Server() - server) / kFramesPerSample / 1e6};
    };
    std::vector<double> floors, wholes, arrows, floor_servers, whole_servers,
        readouts, readout_floors, readouts_own, readout_floors_own;
    for (int round = 0; round < kRounds; ++round) {
      const Sample floor_sample = sample(base);
      const Sample whole_sample = sample(whole);
      floors.push_back(floor_sample.own);
      floor_servers.push_back(floor_sample.server);
      wholes.push_back(whole_sample.own);
      whole_servers.push_back(whole_sample.server);
      arrows.push_back(sample(arrow).own);
      // Each first in turn: the one after the arrow's frames pays more.
      Sample readout_floor, readout_sample;
      if (round % 2 == 0) {
        readout_floor = sample(readout_base);
        readout_sample = sample(readout);
      } else {
        readout_sample = sample(readout);
        readout_floor = sample(readout_base);
      }
      readout_floors.push_back(readout_floor.own + readout_floor.server);
      readout_floors_own.push_back(readout_floor.own);
      readouts.push_back(readout_sample.own + readout_sample.server);
      readouts_own.push_back(readout_sample.own);
    }
    const double floor_ms = Median(floors);
    const double whole_ms = Median(wholes);
    const double arrow_ms = Median(arrows);
    std::printf(
        "%dx%d window (4:3 picture), medians of %d interleaved samples:\n"
        "  whole frame %.3f ms of our CPU, floor %.3f ms: %.2fx (goal: "
        "within %.1fx: %s); the X server's copy apart: %.3f ms, floor's "
        "%.3f ms\n"
        "  arrow only  %.3f ms of our CPU, whole frame %.3f ms: %.2fx (goal: "
        "within %.1fx: %s)\n",
        size.width, size.height, kRounds, whole_ms, floor_ms,
        whole_ms / floor_ms, kWholeGoal,
        whole_ms / floor_ms <= kWholeGoal ? "met" : "missed",
        Median(whole_servers), Median(floor_servers), arrow_ms, whole_ms,
        arrow_ms / whole_ms, kArrowGoal,
        arrow_ms / whole_ms <= kArrowGoal ? "met" : "missed");
    if (!parts_put) {
      std::printf(
          "  (no parts put through the X connection: no readout figure)\n");
    } else {
      const double readout_ms = Median(readouts);
      const double readout_floor_ms = Median(readout_floors);
      std::printf(
          "  readout and arrow %.3f ms of our CPU and the X server's, floor "
          "%.3f ms: %.2fx (goal: within %.1fx: %s); ours alone %.3f ms, "
          "floor's %.3f ms\n",
          readout_ms, readout_floor_ms, readout_ms / readout_floor_ms,
          kReadoutGoal,
          readout_ms / readout_floor_ms <= kReadoutGoal ? "met" : "missed",
          Median(readouts_own), Median(readout_floors_own));
    }
  }
  SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace kelmor::desktop

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf(
        "present_bench: skipped, needs a display (run it under xvfb-run -s "
        "'-screen 0 3840x2160x24')\n");
    return 0;
  }
  const kelmor::desktop::CpuClock clock;
  if (!clock.has_server()) std::printf("(the X server is not measured)\n");
  for (const auto& size : kelmor::desktop::kSizes) {
    kelmor::desktop::MeasureSize(size, clock);
  }
  SDL_Quit();
  return 0;
}
