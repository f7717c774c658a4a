// Start-up: the welcome text, the fixed screen, then the main loop.
#pragma once

#include <filesystem>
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

// Start-up steps and the main loop; returns only by an exception
// (platform::ExitProgram, platform::QuitRequested).
[[noreturn]] void StartUp(Program& program);

// Runs the whole program on `host` and `files` and gives its exit status.
int RunProgram(platform::Host& host, storage::FileStore& files,
               const std::vector<std::filesystem::path>& data_dirs);

// The same on the real file system.
int RunProgram(platform::Host& host,
               const std::vector<std::filesystem::path>& data_dirs);

}  // namespace kelmor::app
