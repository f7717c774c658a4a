// Start-up: the welcome text, the fixed screen, then the main loop.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/host.h"

namespace kelmor::app {

class Program;

// The toolbox, the first colour page and the canvas frame.
void DrawScreen(Program& program);

// Start-up steps and the main loop; returns only by an exception
// (platform::ExitProgram, platform::QuitRequested).
[[noreturn]] void StartUp(Program& program);

// Runs the whole program on `host` and gives its exit status.
int RunProgram(platform::Host& host,
               std::vector<std::filesystem::path> data_dirs);

}  // namespace kelmor::app
