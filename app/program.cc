// The program's state and services.
#include "app/program.h"

#include <utility>

namespace kelmor::app {

Program::Program(platform::Host& host_in,
                 std::vector<std::filesystem::path> data_dirs)
    : host(host_in),
      display(screen_),
      keyboard(host_in, display),
      driver(host_in),
      mouse(driver, display, keyboard),
      pictures(display, mouse, work_buffer, files, std::move(data_dirs)) {}

bool Program::frame_complete() const {
  return !driver.hidden_for_drawing() && !display.line_open();
}

}  // namespace kelmor::app
