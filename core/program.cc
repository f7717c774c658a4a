// The program's state and services.
#include "core/program.h"

#include <string>
#include <utility>

namespace kelmor::core {
namespace {

// Wires the program's services together and tells when a frame is complete. Both public
// constructors delegate to the private one, which takes either a file store of its own or the
// caller's.
std::vector<std::string> PathStrings(
    const std::vector<std::filesystem::path>& paths) {
  return {paths.begin(), paths.end()};
}

}  // namespace

Program::Program(platform::Host& host, storage::FileStore& files,
                 const std::vector<std::filesystem::path>& data_dirs)
    : Program(host, nullptr, &files, data_dirs) {}

Program::Program(platform::Host& host,
                 const std::vector<std::filesystem::path>& data_dirs)
    : Program(host, std::make_unique<storage::PosixFileStore>(), nullptr,
              data_dirs) {}

// One of `own_files` and `files_in` must be non-null. Members are initialised in the order the
// header declares them, so screen_ and own_files_ must stay declared ahead of the services that
// refer to them.
Program::Program(platform::Host& host_in,
                 std::unique_ptr<storage::FileStore> own_files,
                 storage::FileStore* files_in,
                 const std::vector<std::filesystem::path>& data_dirs)
    : own_files_(std::move(own_files)),
      host(host_in),
      display(screen_),
      keyboard(host_in, display),
      driver(host_in),
      mouse(driver, display, keyboard),
      files(files_in ? *files_in : *own_files_),
      pictures(display, mouse, work_buffer, files, PathStrings(data_dirs)) {}

bool Program::frame_complete() const {
  return !driver.hidden_for_drawing() && !display.line_open();
}

}  // namespace kelmor::core
