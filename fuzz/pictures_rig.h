// The program's picture storage for fuzz targets: a still host, the display,
// mouse and keyboard, and the work buffer and screen in allocations of their
// own (so that the address sanitizer sees any byte past either), over a file
// store in memory.
#pragma once

#include <memory>

#include "fuzz/memory_file_store.h"
#include "mouse/driver.h"
#include "mouse/mouse.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/still_host.h"
#include "storage/pictures.h"
#include "storage/work_buffer.h"

namespace kelmor::fuzz {

// Stops the run as a finding when `condition` does not hold.
inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

struct PicturesRig {
  std::unique_ptr<platform::Screen> screen =
      std::make_unique<platform::Screen>();
  platform::Display display{*screen};
  platform::StillHost host;
  mouse::Driver driver{host};
  platform::Keyboard keyboard{host, display};
  mouse::Mouse mouse{driver, display, keyboard};
  std::unique_ptr<storage::WorkBuffer> buffer =
      std::make_unique<storage::WorkBuffer>();
  MemoryFileStore files;
  storage::Pictures pictures{display, mouse, *buffer, files};
};

}  // namespace kelmor::fuzz
