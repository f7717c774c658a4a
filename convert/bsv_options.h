// The command line of `kelmor-bsv`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::convert {

inline constexpr int kMaxScale = 16;
inline constexpr int kMaxSize = 4096;

struct BsvOptions {
  enum class Action {
    kInfo,        // info FILE...
    kToPng,       // to-png FILE.BSV
    kFromPng,     // from-png IN.png
    kHelp,        // print HelpText() on standard output, exit status 0
    kVersion,     // print VersionText() on standard output, exit status 0
    kUsageError,  // print `error` and UsageLine() on standard error, status 2
  };
  Action action = Action::kUsageError;
  std::string error;                  // what is wrong, for kUsageError
  std::vector<std::string> files;     // the inputs
  std::optional<std::string> output;  // -o, --output
  int scale = 1;                      // --scale N, 1..kMaxScale
  std::optional<int> size;            // --size N, 1..kMaxSize
  bool aspect = false;                // --aspect
  bool dither = false;                // --dither
};

// The subcommand and its options from the arguments after the program name.
// Options are `--name VALUE` or `--name=VALUE` (`-o OUT` for the output),
// each at most once and only where its subcommand takes it; "--" ends them.
BsvOptions ParseBsvOptions(std::span<const std::string_view> arguments);
BsvOptions ParseBsvOptions(int argc, const char* const* argv);

// "usage: kelmor-bsv info FILE... | ...", one line without a newline.
std::string BsvUsageLine();

// What the subcommands and options are, several lines ending in a newline.
std::string BsvHelpText();

// "kelmor-bsv VERSION" and a newline.
std::string BsvVersionText();

}  // namespace kelmor::convert
