// Pointer-to-screen latency of the program's window: warps the X pointer
// between two places on the canvas and times how long until the window's
// pixels under the new place change (the arrow arrives), beside the
// display's frame time.
// Usage: arrow_latency WINDOW_ID (as xdotool prints it); DISPLAY set.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrials = 40;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kGiveUpMs = 500;

// The pixels of a small rectangle of the window, as one vector.
std::vector<unsigned long> Grab(Display* display, Window window, int x, int y,
                                int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image =
      XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      pixels.push_back(XGetPixel(image, column, row));
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arrow_latency WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "arrow_latency: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  const int width = attributes.width;
  const int height = attributes.height;
  // Two places on the canvas, and the patch below and right of each where
  // the arrow is drawn (about 8 x 11 screen pixels).
  const int patch_width = std::max(4, width * 6 / 320);
  const int patch_height = std::max(4, height * 9 / 200);
  const int places[2][2] = {{width * 120 / 320, height * 40 / 200},
                            {width * 240 / 320, height * 100 / 200}};
  std::vector<double> latencies;
  int missed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const int* to = places[trial % 2];
    const std::vector<unsigned long> before =
        Grab(display, window, to[0], to[1], patch_width, patch_height);
    const Clock::time_point start = Clock::now();
    XWarpPointer(display, None, window, 0, 0, 0, 0, to[0], to[1]);
    XFlush(display);
    double ms = 0;
    for (;;) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start)
               .count();
      if (ms > kGiveUpMs) break;
      if (Grab(display, window, to[0], to[1], patch_width, patch_height) !=
          before) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (ms > kGiveUpMs) {
      ++missed;
    } else {
      latencies.push_back(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  if (latencies.empty()) {
    std::printf("pointer-to-screen latency: the arrow never showed\n");
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies[latencies.size() / 2];
  const double p90 = latencies[latencies.size() * 9 / 10];
  const double worst = latencies.back();
  std::printf(
      "pointer-to-screen latency over %zu moves: median %.2f ms, 90th "
      "percentile %.2f ms, worst %.2f ms; frame %.2f ms; 90th/frame %.2f "
      "(goal: within one frame: %s)%s\n",
      latencies.size(), median, p90, worst, kFrameMs, p90 / kFrameMs,
      p90 <= kFrameMs ? "met" : "missed",
      missed ? " (some moves never showed)" : "");
  if (std::getenv("KELMOR_LATENCY_ALL")) {
    for (double ms : latencies) std::printf("%.2f ", ms);
    std::printf("\n");
  }
  return 0;
}
