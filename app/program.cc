// The program's state and services.
#include "app/program.h"

#include <string>

namespace kelmor::app {
namespace {

// Builds the program's services around one host and one shared display, turning the data
// directories into strings for the picture service.
std::vector<std::string> PathStrings(
    const std::vector<std::filesystem::path>& paths) {
  return {paths.begin(), paths.end()};
}

}  // namespace

Program::Program(platform::Host& host_in,
                 const std::vector<std::filesystem::path>& data_dirs)
    : host(host_in),
      display(screen_),
      keyboard(host_in, display),
      driver(host_in),
      mouse(driver, display, keyboard),
      pictures(display, mouse, work_buffer, files, PathStrings(data_dirs)) {}

bool Program::frame_complete() const {
  // Both must hold: no drawing has the pointer hidden, and no text line is still open.
  return !driver.hidden_for_drawing() && !display.line_open();
}

}  // namespace kelmor::app
