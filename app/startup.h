// Start-up: the welcome text, the fixed screen, then the main loop.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "storage/file_store.h"

namespace kelmor::core {
class Program;
}

namespace kelmor::app {

using core::Program;

// The toolbox, the first colour page and the canvas frame.
void DrawScreen(Program& program);

// A picture named on the command line: where it is read from, and the name
// the load's prompt shows as typed (code page 437).
struct StartPicture {
  std::string path;
  std::string name;
};

// Start-up steps and the main loop; returns only by an exception
// (platform::ExitProgram, platform::QuitRequested). With `picture`, the
// start screen is followed by the load of that picture, under the error trap
// like the steps before it.
[[noreturn]] void StartUp(Program& program,
                          const std::optional<StartPicture>& picture = {});

// Runs the whole program on `host` and `files` and gives its exit status.
int RunProgram(platform::Host& host, storage::FileStore& files,
               const std::vector<std::filesystem::path>& data_dirs,
               const std::optional<StartPicture>& picture = {});

// The same on the real file system.
int RunProgram(platform::Host& host,
               const std::vector<std::filesystem::path>& data_dirs,
               const std::optional<StartPicture>& picture = {});

}  // namespace kelmor::app
