// The web host: the program in a canvas of a web page, its input from the
// page's mouse, touch and key events.
#pragma once

#include <memory>
#include <string>

#include "hosts/web/canvas_view.h"
#include "platform/host.h"

namespace kelmor::web {

struct WebOptions {
  // Where the session is written as an input script, stamped with the
  // program's clock (0.01 ms a status request or key poll, plus the waits),
  // so that `kelmor --replay` runs it exactly as it ran here.
  std::string recording;
  // Where the page's uploads arrive and where they are stored.
  std::string uploads;
  std::string working_directory;
};

std::unique_ptr<platform::Host> MakeWebHost(CanvasView& view,
                                            const WebOptions& options);

}  // namespace kelmor::web
