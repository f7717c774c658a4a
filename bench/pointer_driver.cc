// Moves the X pointer to and fro over a rectangle of the screen at a steady
// rate, on deadlines of the monotonic clock (not sleeps between moves), for
// bench/idle_cpu.sh: a mouse reporting RATE times a second. Buttons held
// down elsewhere (xdotool mousedown) stay down while it moves.
// Usage: pointer_driver RATE SECONDS X Y WIDTH HEIGHT; DISPLAY set.
#include <X11/Xlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: pointer_driver RATE SECONDS X Y WIDTH HEIGHT\n");
    return 2;
  }
  const double rate = std::atof(argv[1]);
  const double seconds = std::atof(argv[2]);
  const int x = std::atoi(argv[3]);
  const int y = std::atoi(argv[4]);
  const int width = std::atoi(argv[5]);
  const int height = std::atoi(argv[6]);
  Display* display = XOpenDisplay(nullptr);
  if (!display || rate <= 0 || width < 2 || height < 2) {
    std::fprintf(stderr, "pointer_driver: no display or a bad argument\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const long step_ns = static_cast<long>(1e9 / rate);
  const long moves = static_cast<long>(rate * seconds);
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  for (long i = 0; i < moves; ++i) {
    // A diagonal sweep that keeps changing both coordinates.
    const int to_x = x + static_cast<int>((i * 7) % (2 * width - 2));
    const int to_y = y + static_cast<int>((i * 3) % (2 * height - 2));
    XWarpPointer(display, None, root, 0, 0, 0, 0,
                 to_x < x + width ? to_x : 2 * (x + width - 1) - to_x,
                 to_y < y + height ? to_y : 2 * (y + height - 1) - to_y);
    XFlush(display);
    deadline.tv_nsec += step_ns;
    while (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_nsec -= 1000000000L;
      ++deadline.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
  }
  XCloseDisplay(display);
  return 0;
}
