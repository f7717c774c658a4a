// The command line of `kelmor`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelmor::app {

struct Options {
  enum class Action {
    kRun,         // start the program (in a window, or replaying a script)
    kHelp,        // print HelpText() on standard output, exit status 0
    kVersion,     // print the version on standard output, exit status 0
    kUsageError,  // print `error` and UsageLine() on standard error, status 2
  };
  Action action = Action::kRun;
  std::string error;                     // what is wrong, for kUsageError
  std::optional<std::string> replay;     // --replay SCRIPT: no window
  std::optional<std::string> record;     // --record FILE: write the session
  bool square_pixels = false;            // --square-pixels
  bool fullscreen = false;               // --fullscreen
  std::optional<int> scale;              // --scale N, N >= 1
  std::optional<std::string> timelapse;  // --timelapse OUT.gif (with --replay)
  std::optional<int> speed;              // --speed N, N >= 1 (time-lapse)
  bool aspect = false;                   // --aspect (time-lapse)
  // PICTURE: a picture file shown on the canvas after the welcome key.
  std::optional<std::string> picture;
};

// The options of the arguments after the program name. Each option may be
// given once, as `--name VALUE` or `--name=VALUE`; --replay takes none of the
// window's options (--record, --square-pixels, --fullscreen, and --scale
// only for its time-lapse); --timelapse needs --replay, --speed and --aspect
// need --timelapse; a time-lapse's --scale is 1..8.
// --help (-h) and --version (-V) win over anything after them. One argument
// that is no option names a picture; "--" ends the options.
Options ParseOptions(std::span<const std::string_view> arguments);

// Convenience over main's argc and argv (argv[0] is skipped).
Options ParseOptions(int argc, const char* const* argv);

// "Usage: kelmor [--replay SCRIPT] ...", one line without a newline.
std::string UsageLine();

// What the options are, several lines ending in a newline.
std::string HelpText();

}  // namespace kelmor::app
