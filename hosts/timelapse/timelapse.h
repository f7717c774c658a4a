// `kelmor --replay SCRIPT --timelapse OUT.gif`: the session written as an
// animated GIF while it replays.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hosts/shared/timelapse_frames.h"
#include "platform/host.h"

namespace kelmor::timelapse {

struct TimelapseOptions {
  std::string file;
  shared::TimelapseLook look;
};

// What is wrong with `file` as the GIF's name by the rules of the replay's
// outputs, as a sentence part ("is an absolute path"); nullopt when it may be
// written.
std::optional<std::string> OutputProblem(const std::string& file);

// Runs the program through `run` on a host that passes everything to
// `script` and shows the screen to the time-lapse, then puts the GIF in
// place whole (a failure leaves no part of it behind, and is said in one
// line on standard error). Returns `run`'s status, or 1 when the GIF could
// not be written.
int RunWithTimelapse(platform::Host& script, const TimelapseOptions& options,
                     const std::function<int(platform::Host&)>& run);

}  // namespace kelmor::timelapse
