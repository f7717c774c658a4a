// The toolbar's Time-lapse: an input script replayed out of sight, in a
// scratch directory of its own, into the frames the desktop's
// `kelmor --replay SCRIPT --timelapse OUT.gif --aspect` chooses
// (shared::FrameSelector); the page encodes them as a GIF (glue.js) and
// offers it for download, showing how far it has come meanwhile.
#pragma once

#include <string>

namespace kelmor::web {

// The look of the page's time-lapse: the 4:3 picture, each pixel 5 x 6, at
// the session's own speed.
inline constexpr bool kTimelapseFourByThree = true;

// Carries out a page request "timelapse PATH" (PATH: a script in the
// program's file system); false for any other request.
bool ServeTimelapseRequest(const std::string& request);

}  // namespace kelmor::web
