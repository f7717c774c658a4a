// Pointer-to-screen latency of the program's window: warps the X pointer
// between two places on the canvas and times how long until the window's
// pixels under the new place change (the arrow arrives) and until the
// position readout on the status line changes, beside the display's frame
// time. With --after-release each move follows a quick click of the left
// button at once (through XTEST), the case in which moves wait behind the
// release.
// Usage: arrow_latency [--after-release] WINDOW_ID (as xdotool prints it);
// DISPLAY set.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrials = 100;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kGiveUpMs = 500;
constexpr double kGoalP99Ms = 2;

struct Patch {
  int x, y, width, height;
};

// The pixels of a rectangle of the window, as one vector.
std::vector<unsigned long> Grab(Display* display, Window window,
                                const Patch& patch) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, patch.x, patch.y, patch.width,
                            patch.height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int row = 0; row < patch.height; ++row) {
    for (int column = 0; column < patch.width; ++column) {
      pixels.push_back(XGetPixel(image, column, row));
    }
  }
  XDestroyImage(image);
  return pixels;
}

struct Summary {
  std::vector<double> ms;
  int missed = 0;

  void Print(const char* what) {
    if (ms.empty()) {
      std::printf("  %-8s never showed\n", what);
      return;
    }
    std::sort(ms.begin(), ms.end());
    // The smallest sample that at least 99 % of the samples do not exceed.
    const double p99 = ms[(ms.size() * 99 + 99) / 100 - 1];
    const double worst = ms.back();
    const bool met = p99 < kGoalP99Ms && worst <= kFrameMs && missed == 0;
    std::printf(
        "  %-8s median %.2f ms, 99th percentile %.2f ms, worst %.2f ms "
        "(goal: 99th under %.0f ms, worst within a frame of %.2f ms: %s)%s\n",
        what, ms[ms.size() / 2], p99, worst, kGoalP99Ms, kFrameMs,
        met ? "met" : "missed", missed ? " (some never showed)" : "");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool after_release =
      argc == 3 && std::strcmp(argv[1], "--after-release") == 0;
  if (argc != 2 && !after_release) {
    std::fprintf(stderr, "usage: arrow_latency [--after-release] WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "arrow_latency: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[argc - 1], nullptr, 0);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  const int width = attributes.width;
  const int height = attributes.height;
  // Two places on the canvas, and the patch below and right of each where
  // the arrow is drawn (about 8 x 11 screen pixels); the readout is the
  // start of the status lines' first row.
  const int places[2][2] = {{width * 120 / 320, height * 40 / 200},
                            {width * 240 / 320, height * 100 / 200}};
  const Patch readout{0, height * 184 / 200, width * 128 / 320,
                      height * 8 / 200};
  Summary arrow, status;
  for (int trial = 0; trial < kTrials; ++trial) {
    const int* to = places[trial % 2];
    const Patch patch{to[0], to[1], std::max(4, width * 6 / 320),
                      std::max(4, height * 9 / 200)};
    const std::vector<unsigned long> before = Grab(display, window, patch);
    const std::vector<unsigned long> shown = Grab(display, window, readout);
    const Clock::time_point start = Clock::now();
    if (after_release) {
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XWarpPointer(display, None, window, 0, 0, 0, 0, to[0], to[1]);
    XFlush(display);
    double arrow_ms = -1;
    double status_ms = -1;
    for (;;) {
      const double ms =
          std::chrono::duration<double, std::milli>(Clock::now() - start)
              .count();
      if (ms > kGiveUpMs) break;
      if (arrow_ms < 0 && Grab(display, window, patch) != before) {
        arrow_ms = ms;
      }
      if (status_ms < 0 && Grab(display, window, readout) != shown) {
        status_ms = ms;
      }
      if (arrow_ms >= 0 && status_ms >= 0) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (auto [summary, ms] :
         {std::pair{&arrow, arrow_ms}, {&status, status_ms}}) {
      if (ms < 0) {
        ++summary->missed;
      } else {
        summary->ms.push_back(ms);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  XCloseDisplay(display);
  std::printf("pointer-to-screen latency over %d moves%s:\n", kTrials,
              after_release ? ", each right after a quick click" : "");
  arrow.Print("arrow:");
  status.Print("readout:");
  return arrow.ms.empty() ? 1 : 0;
}
