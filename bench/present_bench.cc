// The CPU cost of putting one frame in the window with SDL's software
// renderer (conversion, upload, enlargement, present, and the X server's
// share), beside the floor of converting and scaling straight into the
// window's surface. Needs a display: run it under xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/presenter.h"

namespace kelmor::platform::sdl {
namespace {

struct Size {
  int width;
  int height;
  bool four_by_three;
};
constexpr Size kSizes[] = {{640, 400, false}, {1280, 960, true}};

// CPU seconds of this process and of the X server, whose process id the
// server's lock file holds.
class CpuClock {
 public:
  CpuClock() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return;
    std::ifstream lock(std::string("/tmp/.X") +
                       std::to_string(std::atoi(display + 1)) + "-lock");
    lock >> server_;
  }
  bool has_server() const { return server_ > 0; }
  double Seconds() const { return Own() + Server(); }

 private:
  static double Own() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
  }
  double Server() const {
    if (server_ <= 0) return 0;
    std::ifstream stat("/proc/" + std::to_string(server_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    // Fields after the name: state is field 3; utime and stime are 14, 15.
    unsigned long long utime = 0, stime = 0;
    std::sscanf(text.c_str() + end + 2,
                "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                &stime);
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
  }
  long server_ = 0;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

WindowPtr OpenWindow(const Size& size) {
  WindowPtr window(SDL_CreateWindow("KELMOR bench", 0, 0, size.width,
                                    size.height, SDL_WINDOW_SHOWN));
  SDL_PumpEvents();
  return window;
}

std::unique_ptr<Screen> PatternScreen() {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::kGraphics;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    screen->graphics[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  return screen;
}

// Runs `frame` for every iteration and reports the CPU milliseconds a frame
// took, the X server's included.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
  const CpuClock clock;
  const double start = clock.Seconds();
  int n = 0;
  for (auto _ : state) frame(n++);
  state.counters["cpu_ms"] = (clock.Seconds() - start) * 1000 / n;
  if (!clock.has_server()) state.SetLabel("X server not measured");
}

void BM_Present(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  WindowPtr window = OpenWindow(size);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE)
             : nullptr;
  if (!renderer) return state.SkipWithError(SDL_GetError());
  {
    Presenter presenter(renderer, size.four_by_three);
    std::unique_ptr<Screen> screen = PatternScreen();
    MeasureFrames(state, [&](int n) {
      screen->graphics[n % (kScreenWidth * kScreenHeight)] ^= 1;
      presenter.Show(*screen, CursorSpot{n % 320, 100});
    });
  }
  SDL_DestroyRenderer(renderer);
}

// The floor: each source row converted once with nearest-neighbour columns,
// copied to the window rows it covers, and the surface put on the screen.
void BM_Floor(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  WindowPtr window = OpenWindow(size);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window.get()) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    return state.SkipWithError("no 32-bit window surface");
  }
  std::vector<int> columns(size.width);
  for (int x = 0; x < size.width; ++x) {
    columns[x] = x * kScreenWidth / size.width;
  }
  std::unique_ptr<Screen> screen = PatternScreen();
  const Palette32& palette = ArgbPalette();
  MeasureFrames(state, [&](int n) {
    screen->graphics[n % (kScreenWidth * kScreenHeight)] ^= 1;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    int converted = -1;
    for (int y = 0; y < size.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * surface->pitch);
      const int source = y * kScreenHeight / size.height;
      if (source == converted) {
        std::memcpy(row, pixels + (y - 1) * surface->pitch, size.width * 4);
        continue;
      }
      const std::uint8_t* in = &screen->graphics[source * kScreenWidth];
      for (int x = 0; x < size.width; ++x) row[x] = palette[in[columns[x]]];
      converted = source;
    }
    SDL_UpdateWindowSurface(window.get());
  });
}

BENCHMARK(BM_Present)
    ->Arg(0)
    ->Arg(1)
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->MinTime(1.0)->Unit(
    benchmark::kMillisecond);

// Prints the usual table, then each size's cost beside its floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto counter = run.counters.find("cpu_ms");
      if (counter != run.counters.end() && !run.error_occurred) {
        cost_[run.run_name.function_name + "/" + run.run_name.args] =
            counter->second.value;
      }
    }
  }
  void PrintRatios() const {
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
      const std::string arg = "/" + std::to_string(i);
      const auto present = cost_.find("BM_Present" + arg);
      const auto floor = cost_.find("BM_Floor" + arg);
      if (present == cost_.end() || floor == cost_.end()) continue;
      const double ratio = present->second / floor->second;
      std::printf(
          "frame at %dx%d%s: %.3f ms CPU, floor %.3f ms: %.2fx (goal: within "
          "3x: %s)\n",
          kSizes[i].width, kSizes[i].height,
          kSizes[i].four_by_three ? " (4:3)" : "", present->second,
          floor->second, ratio, ratio <= 3 ? "met" : "missed");
    }
  }

 private:
  std::map<std::string, double> cost_;
};

}  // namespace
}  // namespace kelmor::platform::sdl

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf(
        "present_bench: skipped, needs a display (run it under xvfb-run -s "
        "'-screen 0 1600x1200x24')\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  kelmor::platform::sdl::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
