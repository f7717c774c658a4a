// The desktop host: the program in a real window on the desktop.
#pragma once

#include <memory>

#include "hosts/shared/recording_file.h"
#include "platform/host.h"

namespace kelmor::desktop {

struct DesktopOptions {
  // Square pixels instead of the 4:3 picture.
  bool square_pixels = false;
  // Starts fullscreen.
  bool fullscreen = false;
  // The starting window is 320 * scale pixels wide; 0 or less picks the
  // largest scale up to 4 that fits the display. A scale too large for the
  // display is reduced to the largest that fits, with a note on standard
  // error.
  int scale = 0;
  // Where to write the session as an input script, when anywhere.
  shared::RecordingFile* recording = nullptr;
};

// Opens the window titled "KELMOR". Throws std::runtime_error with a
// one-line message (no program name in front) when there is no display, SDL
// cannot start or open the window (with SDL's reason).
std::unique_ptr<platform::Host> MakeDesktopHost(const DesktopOptions& options);

}  // namespace kelmor::desktop
