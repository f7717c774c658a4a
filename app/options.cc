// Parsing the command line.
#include "app/options.h"

#include <limits>
#include <string>
#include <vector>

#include "platform/quoting.h"
#include "platform/whole_number.h"

namespace kelmor::app {
namespace {

using platform::Quoted;

// Turns the arguments into one Options value in a single pass from left to right, then checks
// which options may stand together. SplitOption cuts an argument at its "=", ApplyOption sends it
// to a flag, a valued option or the picture, and TakeValue may move the shared index past a
// separate value. The helpers return an error text or nullopt, and the first error ends the parse
// through Refused. Combinations are checked after the last argument, so the order of options does
// not matter to them.
constexpr int kLargestTimelapseScale = 8;
constexpr int kLargestNumber = std::numeric_limits<int>::max();

// Starts from fresh Options, so nothing parsed before the error reaches the caller.
Options Refused(std::string message) {
  Options options;
  options.action = Options::Action::kUsageError;
  options.error = std::move(message);
  return options;
}

// The value of `--name VALUE` or `--name=VALUE`, or nullopt when it is
// missing (a following argument that begins with "--" is not taken).
std::optional<std::string_view> TakeValue(
    std::span<const std::string_view> arguments, std::size_t& index,
    std::optional<std::string_view> inline_value) {
  // An inline value settles the matter even when empty: "--record=" counts as missing and does not
  // take the next argument. It may begin with "--", which a separate value may not.
  if (inline_value) {
    if (inline_value->empty()) return std::nullopt;
    return inline_value;
  }
  if (index + 1 >= arguments.size()) return std::nullopt;
  std::string_view next = arguments[index + 1];
  // A single dash is let through, so "--scale -3" takes "-3" and is then refused as a number, not
  // as a missing value.
  if (next.empty() || next.starts_with("--")) return std::nullopt;
  // Moves the caller's loop index, so that ParseOptions does not read the value again as a
  // picture. It stays put when no value is taken.
  ++index;
  return next;
}

// The views point into the caller's arguments and must not outlive them. An absent inline value
// (nullopt) differs from an empty one, which means "=" was given with nothing after it.
struct OptionName {
  std::string_view argument;  // as given
  std::string_view name;      // before any "="
  std::optional<std::string_view> inline_value;
};

OptionName SplitOption(std::string_view argument) {
  OptionName option{argument, argument, std::nullopt};
  const std::size_t equals = argument.find('=');
  // Without a leading "--" an argument stays whole, so a picture may be called "a=b". The first
  // "=" is the cut: "--record=a=b" gives the value "a=b".
  if (argument.starts_with("--") && equals != std::string_view::npos) {
    option.name = argument.substr(0, equals);
    option.inline_value = argument.substr(equals + 1);
  }
  return option;
}

// The text option that `name` sets, or nullptr for a numbered one.
std::optional<std::string>* TextOption(Options& options,
                                       const std::string& name) {
  if (name == "--replay") return &options.replay;
  if (name == "--record") return &options.record;
  if (name == "--timelapse") return &options.timelapse;
  return nullptr;
}

// Applies a valued option (--replay, --record, --timelapse, --scale,
// --speed) at `index`, taking its value; an error message when it is
// refused.
std::optional<std::string> ApplyValued(
    Options& options, const OptionName& option,
    std::span<const std::string_view> arguments, std::size_t& index) {
  const std::string name(option.name);
  std::optional<std::string>* text = TextOption(options, name);
  // For a text option this refers to `scale` but is neither read nor written, because `text` is
  // tested first below.
  std::optional<int>& number =
      name == "--speed" ? options.speed : options.scale;
  // Tested before the value is taken, so a repeated option is reported as such even when its
  // second value is missing.
  if (text ? text->has_value() : number.has_value()) {
    return name + " given twice";
  }
  std::optional<std::string_view> value =
      TakeValue(arguments, index, option.inline_value);
  if (!value) {
    return name + (name == "--replay"      ? " needs a SCRIPT"
                   : name == "--record"    ? " needs a FILE"
                   : name == "--timelapse" ? " needs a FILE.gif"
                                           : " needs a number N");
  }
  // The number branch assigns inside its condition: the parsed value lands in the option, and
  // nullopt both marks the failure and leaves the option unset. The lower bound of 1 refuses 0.
  if (text) {
    *text = std::string(*value);
  } else if (!(number =
                   platform::ParseWholeNumber(*value, 1, kLargestNumber))) {
    return name + " " + Quoted(*value) + " is not a positive whole number";
  }
  return std::nullopt;
}

// The one picture argument; an error message for a second.
std::optional<std::string> TakePicture(Options& options,
                                       std::string_view argument) {
  // An empty argument is refused even as the first picture, so a stored picture name has at least
  // one character.
  if (options.picture || argument.empty()) {
    return "unexpected argument " + Quoted(argument);
  }
  options.picture = std::string(argument);
  return std::nullopt;
}

// Applies the option at `index` (not --help); an error message when it is
// refused.
std::optional<std::string> ApplyOption(
    Options& options, const OptionName& option,
    std::span<const std::string_view> arguments, std::size_t& index) {
  // Plain --help and --version are answered in ParseOptions. They come here with an inline value,
  // as in "--help=x", and leave at the next test, so the flag chosen below belongs to one of the
  // other three.
  if (option.name == "--help" || option.name == "--version" ||
      option.name == "--square-pixels" || option.name == "--fullscreen" ||
      option.name == "--aspect") {
    if (option.inline_value) {
      return std::string(option.name) + " takes no value";
    }
    bool& flag = option.name == "--fullscreen" ? options.fullscreen
                 : option.name == "--aspect"   ? options.aspect
                                               : options.square_pixels;
    if (flag) return std::string(option.name) + " given twice";
    flag = true;
    return std::nullopt;
  }
  if (option.name == "--replay" || option.name == "--record" ||
      option.name == "--scale" || option.name == "--timelapse" ||
      option.name == "--speed") {
    return ApplyValued(options, option, arguments, index);
  }
  // Comes after the known names, so what is left with a leading dash is unknown, a lone "-"
  // included. A picture whose name begins with a dash has to follow "--".
  if (option.argument.starts_with("-")) {
    return "unknown option " + Quoted(option.argument);
  }
  return TakePicture(options, option.argument);
}

// The time-lapse's options go with --timelapse, and it with --replay.
std::optional<std::string> CheckTimelapse(const Options& options) {
  if (options.timelapse) {
    if (!options.replay) return "--timelapse needs --replay SCRIPT";
    // The limit holds for the time-lapse alone; a window's scale may be as large as an int here.
    if (options.scale && *options.scale > kLargestTimelapseScale) {
      return "--scale " + std::to_string(*options.scale) +
             " is too large for a time-lapse (at most " +
             std::to_string(kLargestTimelapseScale) + ")";
    }
    return std::nullopt;
  }
  // Reached without --timelapse, where --speed and --aspect have nothing to act on. --scale is not
  // refused here because the window uses it too.
  if (options.speed) return "--speed needs --timelapse FILE.gif";
  if (options.aspect) return "--aspect needs --timelapse FILE.gif";
  return std::nullopt;
}

std::optional<std::string> CheckCombination(const Options& options) {
  // Goes first, so "--timelapse" without "--replay" is reported before the window's options are
  // looked at.
  if (std::optional<std::string> error = CheckTimelapse(options)) return error;
  // Without a script there is a window, and its options combine freely.
  if (!options.replay) return std::nullopt;
  if (options.record) return "--record cannot be combined with --replay";
  if (options.square_pixels) {
    return "--square-pixels cannot be combined with --replay (no window)";
  }
  if (options.fullscreen) {
    return "--fullscreen cannot be combined with --replay (no window)";
  }
  // With a time-lapse the scale sets the size of its pixels and has already been held to 8, so it
  // passes.
  if (options.scale && !options.timelapse) {
    return "--scale cannot be combined with --replay (no window)";
  }
  return std::nullopt;
}

}  // namespace

// The first argument that decides wins: "--help --bad" gives the help, "--bad --help" gives the
// error.
Options ParseOptions(std::span<const std::string_view> arguments) {
  Options options;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    OptionName option = SplitOption(arguments[i]);
    // Only `name` changes. After "--" the picture is taken from `argument`, so "-- -h" names a
    // picture "-h".
    if (option.argument == "-h") option.name = "--help";
    if (option.argument == "-V") option.name = "--version";
    std::optional<std::string> error;
    if (options_ended) {
      error = TakePicture(options, option.argument);
    } else if (option.argument == "--") {
      options_ended = true;
    } else if ((option.name == "--help" || option.name == "--version") &&
               !option.inline_value) {
      // Fresh Options again, so settings given before --help do not travel with the action.
      Options help;
      help.action = option.name == "--help" ? Options::Action::kHelp
                                            : Options::Action::kVersion;
      return help;
    } else {
      error = ApplyOption(options, option, arguments, i);
    }
    if (error) return Refused(std::move(*error));
  }
  if (std::optional<std::string> error = CheckCombination(options)) {
    return Refused(std::move(*error));
  }
  return options;
}

// The views refer to argv's own text, and the options keep copies as strings, so the local vector
// may go when the parse ends. With argc 0 or 1 the loop does not run.
Options ParseOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseOptions(arguments);
}

std::string UsageLine() {
  return "Usage: kelmor [--record FILE] [--square-pixels] [--fullscreen] "
         "[--scale N] [PICTURE] | kelmor --replay SCRIPT [--timelapse FILE.gif "
         "[--speed N] [--scale N] [--aspect]] [PICTURE] | kelmor --help | "
         "kelmor --version";
}

std::string HelpText() {
  return "KELMOR, a mouse-driven 256-colour paint program.\n\n" + UsageLine() +
         "\n\n"
         "With no options KELMOR opens a window and runs there. Given a "
         "PICTURE file,\n"
         "it shows that picture on the canvas after the welcome key, as the "
         "load\n"
         "command shows a picture whose name is typed.\n"
         "  --replay SCRIPT   run without a window: the mouse, the keys and "
         "the clock\n"
         "                    come from the input script SCRIPT (format in "
         "kelmor-script(5))\n"
         "  --timelapse FILE.gif\n"
         "                    with --replay: also write the session as an "
         "animated GIF,\n"
         "                    a frame whenever the screen changes, the arrow "
         "drawn in,\n"
         "                    the display's colour numbers kept exactly\n"
         "  --speed N         the time-lapse plays N times faster than the "
         "session\n"
         "  --aspect          the time-lapse's pixels 5 x 6, the 4:3 picture "
         "with crisp\n"
         "                    pixels (with --scale N: 5N x 6N)\n"
         "  --record FILE     write the session to FILE as an input script "
         "for --replay\n"
         "  --square-pixels   show square pixels instead of the 4:3 picture\n"
         "  --fullscreen      start fullscreen (Alt+Enter toggles it)\n"
         "  --scale N         start with the window N times the picture's "
         "size\n"
         "                    (reduced to the largest that fits the display);\n"
         "                    with --timelapse: each pixel N x N (1..8)\n"
         "  -h, --help        print this text and exit\n"
         "  -V, --version     print the version and exit\n";
}

}  // namespace kelmor::app
