// Drawing speed: the flood fill beside glibc's memset of the same rows and
// beside Allegro 4's floodfill on adversarial patterns, the ellipse beside
// its goal and Allegro's circle. Each figure's `ratio` is the median of ours
// over the median of the other side, both timed in the same iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "platform/display.h"
#include "platform/screen.h"

#ifdef KELMOR_ALLEGRO_PEER
#include "bench/allegro_peer.h"
#endif

namespace kelmor::bench {
namespace {

using platform::ClipRect;
using platform::kScreenHeight;
using platform::kScreenWidth;
using Picture = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr ClipRect kCanvas{51, 1, 318, 134};
constexpr std::uint8_t kBorder = 1;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Times `ours` and then `other` in every iteration; the benchmark's time is
// ours, `ours_us` and `other_us` the medians of each side, `ratio` the
// median of ours over the median of theirs. Without an other side (nullptr)
// only ours is timed. `goal_us`, when given, is shown as `of_goal`: ours
// over the goal.
template <typename Ours, typename Other>
void Compare(benchmark::State& state, Ours ours, Other other,
             double goal_us = 0) {
  constexpr bool kHasOther = !std::is_same_v<Other, std::nullptr_t>;
  std::vector<double> ours_times;
  std::vector<double> other_times;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto middle = Clock::now();
    if constexpr (kHasOther) {
      other();
      other_times.push_back(Seconds(Clock::now() - middle));
    }
    ours_times.push_back(Seconds(middle - start));
    state.SetIterationTime(Seconds(middle - start));
  }
  const double ours_median = Median(ours_times);
  state.counters["ours_us"] = ours_median * 1e6;
  if (kHasOther) {
    state.counters["other_us"] = Median(other_times) * 1e6;
    state.counters["ratio"] = ours_median / Median(other_times);
  }
  if (goal_us > 0) state.counters["of_goal"] = ours_median * 1e6 / goal_us;
}

Picture Empty() { return Picture(kScreenWidth * kScreenHeight, 0); }

void Set(Picture& p, int x, int y) { p[y * kScreenWidth + x] = kBorder; }

Picture Lattice() {
  Picture p = Empty();
  for (int y = kCanvas.top; y <= kCanvas.bottom; ++y) {
    for (int x = kCanvas.left; x <= kCanvas.right; ++x) {
      if (x % 2 == 1 && y % 2 == 1) Set(p, x, y);
    }
  }
  return p;
}

// One-pixel teeth hanging from the top, joined by the bottom row.
Picture Comb() {
  Picture p = Empty();
  for (int x = kCanvas.left + 1; x <= kCanvas.right; x += 2) {
    for (int y = kCanvas.top; y < kCanvas.bottom; ++y) Set(p, x, y);
  }
  return p;
}

Picture Random30() {
  Picture p = Empty();
  std::mt19937 random(1);
  std::bernoulli_distribution is_border(0.3);
  for (int y = kCanvas.top; y <= kCanvas.bottom; ++y) {
    for (int x = kCanvas.left; x <= kCanvas.right; ++x) {
      if (is_border(random)) Set(p, x, y);
    }
  }
  p[60 * kScreenWidth + 150] = 0;
  return p;
}

// The display in graphics mode with `picture` on it and the canvas as clip.
struct CanvasDisplay {
  explicit CanvasDisplay(const Picture& picture) {
    display.SetGraphicsScreen();
    std::memcpy(screen->graphics.data(), picture.data(), picture.size());
    display.SetClip(kCanvas.left, kCanvas.top, kCanvas.right, kCanvas.bottom);
  }
  std::unique_ptr<platform::Screen> screen =
      std::make_unique<platform::Screen>();
  platform::Display display{*screen};
};

// Every fill alternates the region between colours 2 and 0, so each one
// rewrites the whole region.
void FloodFillEmptyCanvas(benchmark::State& state) {
  CanvasDisplay ours(Empty());
  Picture floor = Empty();
  std::uint8_t ours_color = 0;
  std::uint8_t floor_color = 0;
  Compare(
      state,
      [&] {
        ours_color ^= 2;
        ours.display.FloodFill(100, 50, ours_color, kBorder);
        benchmark::ClobberMemory();
      },
      [&] {
        floor_color ^= 2;
        // A width the compiler cannot fold, so that each row is glibc's
        // memset and not an inlined `rep stos`.
        std::size_t width = kCanvas.right - kCanvas.left + 1;
        benchmark::DoNotOptimize(width);
        for (int y = kCanvas.top; y <= kCanvas.bottom; ++y) {
          std::memset(floor.data() + y * kScreenWidth + kCanvas.left,
                      floor_color, width);
        }
        benchmark::ClobberMemory();
      });
}
BENCHMARK(FloodFillEmptyCanvas)->UseManualTime()->Unit(benchmark::kMicrosecond);

#ifdef KELMOR_ALLEGRO_PEER
AllegroPeer& Peer() {
  static AllegroPeer peer;
  return peer;
}

bool SameCanvas(platform::Display& display, const AllegroPeer& peer) {
  for (int y = kCanvas.top; y <= kCanvas.bottom; ++y) {
    for (int x = kCanvas.left; x <= kCanvas.right; ++x) {
      if (display.ReadPixel(x, y) != peer.At(x, y)) return false;
    }
  }
  return true;
}
#endif

// Beside Allegro's floodfill, which fills the start pixel's colour: the same
// region here, as the patterns have two colours.
void FloodFillPattern(benchmark::State& state, Picture picture, int x, int y) {
  CanvasDisplay ours(picture);
  std::uint8_t ours_color = 0;
  auto fill = [&] {
    ours_color ^= 2;
    ours.display.FloodFill(x, y, ours_color, kBorder);
    benchmark::ClobberMemory();
  };
#ifdef KELMOR_ALLEGRO_PEER
  AllegroPeer& peer = Peer();
  peer.Load(picture.data());
  peer.Clip(kCanvas.left, kCanvas.top, kCanvas.right, kCanvas.bottom);
  std::uint8_t peer_color = 0;
  auto peer_fill = [&] {
    peer_color ^= 2;
    peer.FloodFill(x, y, peer_color);
    benchmark::ClobberMemory();
  };
  Compare(state, fill, peer_fill, 1000);
  if (!SameCanvas(ours.display, peer)) {
    state.SkipWithError("the peer filled another region");
  }
#else
  Compare(state, fill, nullptr, 1000);
#endif
}
BENCHMARK_CAPTURE(FloodFillPattern, Comb, Comb(), 51, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloodFillPattern, Lattice, Lattice(), 52, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloodFillPattern, Random30, Random30(), 150, 60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Beside Allegro's circle of the same radius.
void DrawEllipse100(benchmark::State& state) {
  CanvasDisplay ours(Empty());
  ours.display.ResetClip();
  auto draw = [&] {
    ours.display.DrawEllipse(160, 100, 100, 9);
    benchmark::ClobberMemory();
  };
#ifdef KELMOR_ALLEGRO_PEER
  AllegroPeer& peer = Peer();
  peer.Clip(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  Compare(
      state, draw,
      [&] {
        peer.Circle(160, 100, 100, 9);
        benchmark::ClobberMemory();
      },
      2);
#else
  Compare(state, draw, nullptr, 2);
#endif
}
BENCHMARK(DrawEllipse100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelmor::bench

BENCHMARK_MAIN();
