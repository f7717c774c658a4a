// The rubber band's speed: one dragging pass of the circle tool (its status
// line, the scratch copy drawn over the canvas, one outline, the button
// readings) beside the bare block draw of the canvas, interleaved in every
// iteration; `ratio` is the pass's median over the block draw's. Goal: 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/program.h"
#include "core/status_lines.h"
#include "platform/layout.h"
#include "platform/still_host.h"
#include "tools/ellipse_tools.h"
#include "tools/rubber_band.h"

namespace kelmor::tools {
namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

double Median(std::vector<double> values) {
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// A program on the drawing screen with a picture on the canvas and its
// scratch copy in the work buffer, the pointer still at column 200, row 60
// with the left button down, so a drag ends after one pass.
struct Rig {
  Rig() {
    program.display.SetGraphicsScreen();
    program.display.SetTextRows(platform::kStatusTop, platform::kStatusBottom);
    auto& pixels = program.display.screen().graphics;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    const platform::ClipRect& canvas = platform::kCanvas;
    program.pictures.CopyBlock(canvas.left, canvas.top, canvas.right,
                               canvas.bottom);
    program.display.SetClip(canvas.left, canvas.top, canvas.right,
                            canvas.bottom);
    program.mouse.MouseEnable();
    program.mouse.MouseShow();
    program.current_color = 14;
  }
  platform::StillHost host{{400, 60, 1}};
  core::Program program{host, {}};
};

void BM_CirclePassVsDrawBlock(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  core::Program& program = rig->program;
  const Point centre{150, 60};  // radius 50
  std::vector<double> pass_ns, block_ns;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Drag(program, "Circle", core::ToolStatusLine, DrawCircle, centre);
    benchmark::ClobberMemory();
    const Clock::time_point t1 = Clock::now();
    program.pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
    benchmark::ClobberMemory();
    const Clock::time_point t2 = Clock::now();
    pass_ns.push_back(Nanoseconds(t1 - t0));
    block_ns.push_back(Nanoseconds(t2 - t1));
    state.SetIterationTime(Nanoseconds(t1 - t0) * 1e-9);
  }
  const double pass = Median(pass_ns);
  const double block = Median(block_ns);
  state.counters["pass_median_us"] = pass / 1000;
  state.counters["block_median_us"] = block / 1000;
  state.counters["ratio"] = pass / block;
}
BENCHMARK(BM_CirclePassVsDrawBlock)->UseManualTime();

}  // namespace
}  // namespace kelmor::tools

BENCHMARK_MAIN();
