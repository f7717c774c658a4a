// The fill tool end to end in the scripted host (its cell pressed, the
// border picked from the frame, the fill of the empty canvas, back to the
// main loop) beside the flood fill alone on the same canvas, both timed in
// every iteration. `ratio` is the tool's median over the fill's: the goal is
// 2 at most, the tool adding nothing that matters to the fill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

#include "app/main_loop.h"
#include "core/program.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/script.h"
#include "platform/display.h"
#include "platform/layout.h"
#include "platform/screen.h"

namespace kelmor::bench {
namespace {

using Clock = std::chrono::steady_clock;
using shared::Event;

constexpr int kFillColor = 2;

// The fill cell pressed from the main loop, the right button on the frame's
// left line, a left press of 0.07 ms on the canvas (seen by one pass of the
// tool's wait, released before the main loop's next button reading). Each
// phase lasts a few passes.
constexpr const char* kSession =
    "0 mouse 56 47\n0 press left\n"
    "0.2 release left\n0.2 mouse 100 60\n0.2 press right\n"
    "0.4 release right\n0.4 mouse 200 60\n0.4 press left\n"
    "0.47 release left\n";

void DrawFrame(platform::Display& display) {
  const platform::ClipRect& frame = platform::kCanvasFrame;
  display.DrawBox(frame.left, frame.top, frame.right, frame.bottom,
                  platform::kFrameColor);
}

// A program on the graphics screen with the canvas frame drawn and the
// cursor on, as start-up leaves it.
struct Run {
  explicit Run(std::vector<Event> events) : host(std::move(events)) {
    host.Attach(program);
    program.display.SetGraphicsScreen();
    program.display.SetTextRows(platform::kStatusTop, platform::kStatusBottom);
    DrawFrame(program.display);
    program.mouse.MouseEnable();
    program.mouse.MouseShow();
    program.current_color = kFillColor;
  }
  replay::ScriptHost host;
  core::Program program{host, {}};
};

bool CanvasFilled(const platform::Screen& screen) {
  const platform::ClipRect& canvas = platform::kCanvas;
  for (int y = canvas.top; y <= canvas.bottom; ++y) {
    for (int x = canvas.left; x <= canvas.right; ++x) {
      if (screen.graphics[y * platform::kScreenWidth + x] != kFillColor) {
        return false;
      }
    }
  }
  return true;
}

double Median(std::vector<double> samples) {
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2,
                   samples.end());
  return samples[samples.size() / 2];
}

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void FillToolEndToEnd(benchmark::State& state) {
  const auto events =
      std::get<std::vector<Event>>(shared::ParseScript(kSession));
  auto floor_screen = std::make_unique<platform::Screen>();
  platform::Display floor(*floor_screen);
  floor.SetGraphicsScreen();
  DrawFrame(floor);
  const platform::ClipRect& canvas = platform::kCanvas;
  floor.SetClip(canvas.left, canvas.top, canvas.right, canvas.bottom);

  std::vector<double> tool_us, fill_us;
  for (auto _ : state) {
    auto run = std::make_unique<Run>(events);
    const auto start = Clock::now();
    app::MainPass(run->program);  // returns when the tool restarts the loop
    const auto tool_end = Clock::now();
    if (!CanvasFilled(run->program.screen())) {
      state.SkipWithError("the session did not fill the canvas");
      break;
    }

    for (int y = canvas.top; y <= canvas.bottom; ++y) {
      std::memset(
          &floor_screen->graphics[y * platform::kScreenWidth + canvas.left], 0,
          canvas.right - canvas.left + 1);
    }
    const auto fill_start = Clock::now();
    floor.FloodFill(200, 60, kFillColor, platform::kFrameColor);
    benchmark::ClobberMemory();
    const auto fill_end = Clock::now();

    tool_us.push_back(Microseconds(tool_end - start));
    fill_us.push_back(Microseconds(fill_end - fill_start));
    state.SetIterationTime(Microseconds(tool_end - start) / 1e6);
  }
  if (tool_us.empty()) return;
  state.counters["tool_median_us"] = Median(tool_us);
  state.counters["fill_median_us"] = Median(fill_us);
  state.counters["ratio"] = Median(tool_us) / Median(fill_us);
}
BENCHMARK(FillToolEndToEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelmor::bench

BENCHMARK_MAIN();
